#include "fuzz/fuzz_harness.h"
#include "picture/webp/webp_animation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const moxilo::ByteSpan bytes{data, size};
  const int frames = moxilo::countWebPFrames(bytes);
  const auto animation = moxilo::WebPAnimation::create(bytes);
  moxilo::fuzz::check(!animation || animation->frameCount() == frames,
                      "frame count differs from the count of whole frames");
  if (!animation) return 0;
  // Each step composes a frame of up to the canvas's size: a huge canvas is
  // checked once.
  const auto canvas = static_cast<std::uint64_t>(animation->size().width) * animation->size().height;
  if (canvas > moxilo::fuzz::kFuzzMaxPixels) {
    moxilo::fuzz::checkCanvas(*animation);
    return 0;
  }
  moxilo::fuzz::playAnimation(*animation);
  return 0;
}
