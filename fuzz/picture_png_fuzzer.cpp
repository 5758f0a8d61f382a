/*
 * Decodes input as PNG into a checking sink, then hands it the resulting status.
 */
#include "fuzz/fuzz_harness.h"
#include "picture/png/png_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  moxilo::fuzz::CheckingSink sink;
  sink.finish(moxilo::decodePng({data, size}, sink));
  return 0;
}
