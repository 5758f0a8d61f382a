#include "fuzz/fuzz_harness.h"
#include "picture/area_scaler.h"
#include "picture/webp/webp_decoder.h"

// Any WebP may be decoded as a still image at full size and for the box (the
// library then scales a large lossy one); the classification only has to run
// without faults.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const moxilo::ByteSpan bytes{data, size};
  moxilo::fuzz::gDigest = moxilo::fuzz::gDigest + moxilo::isWebPStill(bytes);
  moxilo::fuzz::CheckingSink full;
  full.finish(moxilo::decodeWebP(bytes, full));
  constexpr moxilo::Size kBox{136, 130};
  moxilo::fuzz::CheckingSink boxed;
  boxed.finish(moxilo::decodeWebP(bytes, boxed, kBox));
  return 0;
}
