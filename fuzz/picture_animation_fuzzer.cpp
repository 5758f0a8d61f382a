/*
 * Builds a GIF animation from each input and plays any that results under the harness checks.
 */
#include "fuzz/fuzz_harness.h"
#include "picture/gif/gif_animation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto animation = moxilo::GifAnimation::create({data, size});
  if (animation) moxilo::fuzz::playAnimation(*animation);
  return 0;
}
