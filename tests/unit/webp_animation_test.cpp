// Animated WebP: frames from img2webp equal their sources, blend and dispose
// as the file says, durations (0 plays as kZeroDelayMs), the endless loop, a
// single frame as a still picture, and data that ends early.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "picture/animation.h"
#include "picture/decoded_picture.h"
#include "picture/full_size_sink.h"
#include "picture/webp/webp_animation.h"
#include "picture/webp/webp_decoder.h"
#include "tests/unit/webp_test_files.h"

namespace moxilo {
namespace {

using test::largestDifference;
using test::readPpmFixture;
using test::readWebPFixture;

StillImage canvasOf(const Animation& animation) {
  FullSizeSink sink;
  EXPECT_TRUE(animation.drawCanvas(sink));
  return sink.image();
}

std::vector<int> delaysOf(Animation& animation, int steps) {
  std::vector<int> delays{animation.currentDelayMs()};
  for (int k = 1; k < steps; ++k) delays.push_back(animation.advance());
  return delays;
}

// Lossless frames that the encoder cut into blended and disposed sub-frames:
// every shown canvas equals its source frame, twice around the loop.
TEST(WebPAnimation, Img2webpFramesEqualTheirSources) {
  const ByteBuffer bytes = readWebPFixture("img2webp-100.webp");
  const auto animation = WebPAnimation::create(bytes);
  ASSERT_NE(animation, nullptr);
  ASSERT_EQ(animation->frameCount(), 4);
  EXPECT_EQ(animation->size().width, 24);
  EXPECT_EQ(animation->size().height, 16);
  for (int step = 0; step < 8; ++step) {
    if (step > 0) animation->advance();
    const StillImage source = readPpmFixture("frame-" + std::to_string(step % 4) + ".ppm");
    EXPECT_EQ(largestDifference(canvasOf(*animation), source), 0) << "step " << step;
  }
}

TEST(WebPAnimation, Durations) {
  struct Case {
    const char* name;
    std::vector<int> delays;  // the first frame's and those of the next ones, past the loop
  };
  const Case cases[] = {
      {"img2webp-100.webp", {100, 100, 100, 100, 100, 100}},
      {"img2webp-0.webp", {kZeroDelayMs, kZeroDelayMs, kZeroDelayMs, kZeroDelayMs, kZeroDelayMs}},
      {"blend.webp", {70, kZeroDelayMs, 30, 70, kZeroDelayMs}},
  };
  for (const Case& c : cases) {
    const ByteBuffer bytes = readWebPFixture(c.name);
    const auto animation = WebPAnimation::create(bytes);
    ASSERT_NE(animation, nullptr) << c.name;
    EXPECT_EQ(delaysOf(*animation, static_cast<int>(c.delays.size())), c.delays) << c.name;
  }
}

// A red canvas; a half-transparent blue frame blended onto it, then disposed
// to the background; the same frame replacing what lies under it (not
// blended), so over white; then the loop starts on a white canvas again.
TEST(WebPAnimation, BlendAndDisposeAsTheFileSays) {
  constexpr Pixel kRed = 0xFF0000;
  constexpr Pixel kBlueOnRed = 0x7F0080;   // alpha 128 of 255
  constexpr Pixel kBlueOnWhite = 0x7F7FFF;
  constexpr Pixel kWhite = 0xFFFFFF;
  auto expected = [&](int step) {
    std::vector<Pixel> canvas(200, kRed);
    auto rect = [&](int left, int top, Pixel colour) {
      for (int y = top; y < top + 4; ++y) {
        for (int x = left; x < left + 6; ++x) canvas[static_cast<std::size_t>(y * 20 + x)] = colour;
      }
    };
    if (step == 1) rect(4, 2, kBlueOnRed);
    if (step == 2) {
      rect(4, 2, kWhite);
      rect(10, 4, kBlueOnWhite);
    }
    return canvas;
  };
  const ByteBuffer bytes = readWebPFixture("blend.webp");
  const auto animation = WebPAnimation::create(bytes);
  ASSERT_NE(animation, nullptr);
  for (int step = 0; step < 6; ++step) {
    if (step > 0) animation->advance();
    EXPECT_EQ(canvasOf(*animation).pixels, expected(step % 3)) << "step " << step;
  }
}

// gif2webp of frames that the GIF disposes to its transparent background:
// each frame stands alone on white.
TEST(WebPAnimation, Gif2webpDisposalToBackground) {
  const ByteBuffer bytes = readWebPFixture("gif2webp.webp");
  const auto animation = WebPAnimation::create(bytes);
  ASSERT_NE(animation, nullptr);
  ASSERT_EQ(animation->frameCount(), 4);
  struct Spot {
    int x, y;
  };
  const Spot frames[] = {{2, 2}, {12, 8}, {20, 12}};
  EXPECT_EQ(canvasOf(*animation).pixels, std::vector<Pixel>(600, 0xFFFFFF)) << "the blank first frame";
  for (int k = 0; k < 3; ++k) {
    animation->advance();
    const StillImage canvas = canvasOf(*animation);
    for (int other = 0; other < 3; ++other) {
      const Pixel centre = canvas.pixels[static_cast<std::size_t>((frames[other].y + 3) * 30 + frames[other].x + 4)];
      if (other == k) {
        EXPECT_NE(centre, 0xFFFFFFu) << "frame " << k;
      } else {
        EXPECT_EQ(centre, 0xFFFFFFu) << "frame " << k << " shows frame " << other;
      }
    }
  }
}

TEST(WebPAnimation, SingleFrameAnimationIsAStill) {
  const ByteBuffer bytes = readWebPFixture("single.webp");
  EXPECT_EQ(countWebPFrames(bytes), 1);
  EXPECT_TRUE(isWebPStill(bytes));
  const DecodedPicture picture = decodePicture(bytes, {40, 30}, ScaleMode::AreaAverage);
  const auto* still = std::get_if<StillImage>(&picture);
  ASSERT_NE(still, nullptr);
  const StillImage frame = readPpmFixture("lossy.ppm");
  EXPECT_EQ(still->pixels[0], 0xFFFFFFu);
  EXPECT_EQ(still->pixels[4 * 40 + 2], frame.pixels[0]);
  EXPECT_EQ(still->pixels[(4 + 22) * 40 + 2 + 36], frame.pixels.back());

  const DecodedPicture animated = decodePicture(readWebPFixture("img2webp-100.webp"), {40, 30}, ScaleMode::Sample);
  EXPECT_TRUE(std::holds_alternative<std::unique_ptr<Animation>>(animated));
}

// Data that ends in a frame plays the frames before it; ending in the first
// frame leaves nothing to play.
TEST(WebPAnimation, DataThatEndsEarly) {
  const ByteBuffer whole = readWebPFixture("img2webp-100.webp");
  const ByteBuffer cut(whole.begin(), whole.end() - 10);
  const auto animation = WebPAnimation::create(cut);
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(animation->frameCount(), 3);
  EXPECT_EQ(delaysOf(*animation, 4), (std::vector<int>{100, 100, 100, 100}));
  EXPECT_EQ(largestDifference(canvasOf(*animation), readPpmFixture("frame-0.ppm")), 0) << "looped";

  EXPECT_EQ(WebPAnimation::create(ByteBuffer(whole.begin(), whole.begin() + 60)), nullptr);
  EXPECT_EQ(WebPAnimation::create(readWebPFixture("lossy.webp")), nullptr) << "a still picture";
}

}  // namespace
}  // namespace moxilo
