#include "picture/jpeg/jpeg_error_escape.h"

// After jpeglib.h, which it needs.
#include <jerror.h>

namespace moxilo {
namespace {

void escapeOnError(j_common_ptr cinfo) {
  // Past max_memory_to_use the library asks for a backing store, which it has none of.
  const int code = cinfo->err->msg_code;
  const bool memory = code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY;
  escapeWith(cinfo, memory ? DecodeStatus::OverLimit : reinterpret_cast<JpegErrorEscape*>(cinfo->err)->status);
}

void dropMessage(j_common_ptr, int) {}

}  // namespace

jpeg_error_mgr* useErrorEscape(JpegErrorEscape& errors) {
  jpeg_error_mgr* manager = jpeg_std_error(&errors.pub);
  manager->error_exit = escapeOnError;
  manager->emit_message = dropMessage;
  return manager;
}

void escapeWith(j_common_ptr cinfo, DecodeStatus status) {
  auto* errors = reinterpret_cast<JpegErrorEscape*>(cinfo->err);
  errors->status = status;
  std::longjmp(errors->escape, 1);
}

}  // namespace moxilo
