/*
 * Decodes input as JPEG into a checking sink, then hands it the status.
 */
#include "fuzz/fuzz_harness.h"
#include "picture/jpeg/jpeg_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  moxilo::fuzz::CheckingSink sink;
  sink.finish(moxilo::decodeJpeg({data, size}, sink).status);
  return 0;
}
