#include "fuzz/fuzz_harness.h"
#include "picture/webp/webp_animation.h"

namespace {

// Two passes over the frames of a short animation show the loop; longer ones
// are stepped through in part so that one input stays cheap.
constexpr int kMaxSteps = 64;

void checkCanvas(const moxilo::WebPAnimation& animation) {
  const moxilo::Size size = animation.size();
  moxilo::fuzz::check(size.width > 0 && size.height > 0, "empty canvas");
  const auto pixels = static_cast<std::uint64_t>(size.width) * size.height;
  moxilo::fuzz::check(pixels <= moxilo::kMaxCanvasPixels, "canvas past its limit");
  moxilo::fuzz::check(animation.heldPixels() <= pixels, "canvas holds more than its screen");
  moxilo::fuzz::check(animation.currentDelayMs() > 0, "delay of 0 ms");
  moxilo::fuzz::CheckingSink sink;
  if (animation.drawCanvas(sink)) sink.finish(moxilo::DecodeStatus::Ok);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const moxilo::ByteSpan bytes{data, size};
  const int frames = moxilo::countWebPFrames(bytes);
  const auto animation = moxilo::WebPAnimation::create(bytes);
  moxilo::fuzz::check(!animation || animation->frameCount() == frames,
                      "frame count differs from the count of whole frames");
  if (!animation) return 0;
  moxilo::fuzz::check(animation->frameCount() > 0, "animation without frames");
  checkCanvas(*animation);
  // Each step composes a frame of up to the canvas's size: a huge canvas is
  // checked once.
  const auto canvas = static_cast<std::uint64_t>(animation->size().width) * animation->size().height;
  if (canvas > moxilo::fuzz::kFuzzMaxPixels) return 0;
  const int steps = animation->frameCount() * 2 < kMaxSteps ? animation->frameCount() * 2 : kMaxSteps;
  for (int i = 0; i < steps; ++i) {
    moxilo::fuzz::check(animation->advance() == animation->currentDelayMs(), "delay of the new frame");
    checkCanvas(*animation);
  }
  return 0;
}
