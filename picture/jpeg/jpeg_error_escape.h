#pragma once
// The library's default error exit ends the process; this one jumps back to
// the call that set `escape`, with the status the error means. Everything
// that may be live then must be kept outside the function that calls setjmp.
#include <csetjmp>
#include <cstdio>  // jpeglib.h uses FILE

#include <jpeglib.h>

#include "picture/decode_status.h"

namespace moxilo {

struct JpegErrorEscape {
  jpeg_error_mgr pub;  // first: the library's err pointer points at it
  std::jmp_buf escape;
  DecodeStatus status = DecodeStatus::Corrupt;
};

// Sets `errors` up as the library's standard manager with the exit above
// and no message printed, and returns the pointer an object's err takes.
jpeg_error_mgr* useErrorEscape(JpegErrorEscape& errors);

// Jumps back with `status`.
[[noreturn]] void escapeWith(j_common_ptr cinfo, DecodeStatus status);

}  // namespace moxilo
