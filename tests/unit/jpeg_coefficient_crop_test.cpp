// A part of a progressive JPEG cut out of the coefficients its open kept.
#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "picture/animation.h"
#include "picture/decoded_picture.h"
#include "picture/full_size_sink.h"
#include "picture/jpeg/jpeg_coefficient_crop.h"
#include "picture/recognise.h"
#include "picture/zoom/working_copy.h"
#include "tests/unit/jpeg_test_file.h"

namespace moxilo {
namespace {

// A progressive JPEG of smooth colour, 4:2:0 unless `fullColour`.
ByteBuffer progressiveJpeg(int width, int height, bool fullColour) {
  return test::encodeTestJpeg(
      width, height, 3, JCS_RGB,
      [&](jpeg_compress_struct& c) {
        // Sampling factors of 1 on every component make each iMCU 8 pixels square; otherwise the
        // encoder's 4:2:0 layout makes it 16, which is what the crop cases' expected edges rest
        // on.
        if (fullColour) {
          for (int i = 0; i < 3; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
        }
        jpeg_simple_progression(&c);
      },
      [&](int y, JSAMPLE* row) {
        for (int x = 0; x < width; ++x) {
          // Red follows a sine wave and blue a cosine of the row only, staying within 28..228 and
          // 38..218, while green is a ramp that wraps at 256.
          row[3 * x] = static_cast<JSAMPLE>(128 + 100 * std::sin(x / 9.0 + y / 17.0));
          row[3 * x + 1] = static_cast<JSAMPLE>((x * 3 + y) & 0xFF);
          row[3 * x + 2] = static_cast<JSAMPLE>(128 + 90 * std::cos(y / 7.0));
        }
      });
}

std::shared_ptr<const KeptForParts> keptBy(const ByteBuffer& bytes) {
  WorkingCopy copy;
  // Only the coefficients that the decode keeps for later parts matter here; the shared pointer
  // keeps them alive after the working copy is gone.
  decodePicture(bytes, {136, 130}, ScaleMode::AreaAverage, &copy);
  return copy.source.kept;
}

StillImage decodedWhole(const ByteBuffer& bytes) {
  StillImage image;
  EXPECT_EQ(decodeFullSize(bytes, PictureKind::Jpeg, image), DecodeStatus::Ok);
  return image;
}

// The crop lies on whole iMCUs with one more on each side inside the
// picture, and its decode has the whole decode's pixels in the part.
TEST(JpegCoefficientCrop, CutsWholeIMcusAroundThePartWithTheWholeDecodesPixels) {
  struct Case {
    const char* name;
    bool fullColour;
    PictureRect part;
    JpegCrop want;  // left, top, width, height
  };
  // With 16-pixel iMCUs, part 100..120 x 60..80 widens to 96..128 x 48..80 and then to 80..144 x
  // 32..96, so 64 x 64; with 8-pixel iMCUs it becomes 88..128 x 48..128; at the bottom-right the
  // extra iMCU is clipped to 203 x 157.
  const Case cases[] = {
      {"4:2:0 inside", false, {100, 60, 20, 20}, {80, 32, 64, 64, {}}},
      {"4:2:0 at the bottom-right, partial iMCUs", false, {190, 150, 13, 7}, {160, 128, 43, 29, {}}},
      {"4:2:0 at the top-left", false, {0, 0, 5.5, 3.25}, {0, 0, 32, 32, {}}},
      {"4:4:4 inside", true, {100, 60, 20, 20}, {88, 48, 40, 40, {}}},
  };
  for (const Case& c : cases) {
    const ByteBuffer bytes = progressiveJpeg(203, 157, c.fullColour);
    const std::shared_ptr<const KeptForParts> held = keptBy(bytes);
    const auto* kept = dynamic_cast<const JpegKeptCoefficients*>(held.get());
    ASSERT_NE(kept, nullptr) << c.name;
    JpegCrop crop;
    ASSERT_EQ(cropKeptJpeg(bytes, *kept, c.part, crop), DecodeStatus::Ok) << c.name;
    EXPECT_EQ(crop.left, c.want.left) << c.name;
    EXPECT_EQ(crop.top, c.want.top) << c.name;
    EXPECT_EQ(crop.width, c.want.width) << c.name;
    EXPECT_EQ(crop.height, c.want.height) << c.name;
    const StillImage whole = decodedWhole(bytes);
    const StillImage part = decodedWhole(crop.jpeg);
    ASSERT_EQ(part.size.width, static_cast<int>(crop.width)) << c.name;
    ASSERT_EQ(part.size.height, static_cast<int>(crop.height)) << c.name;
    // Truncating the start and rounding the end up covers every pixel the part touches, so 5.5 x
    // 3.25 at the origin compares a 6 x 4 area.
    const auto left = static_cast<std::uint32_t>(c.part.left);
    const auto top = static_cast<std::uint32_t>(c.part.top);
    const auto right = static_cast<std::uint32_t>(std::ceil(c.part.left + c.part.width));
    const auto bottom = static_cast<std::uint32_t>(std::ceil(c.part.top + c.part.height));
    int differing = 0;
    for (std::uint32_t y = top; y < bottom; ++y) {
      for (std::uint32_t x = left; x < right; ++x) {
        // The whole picture's rows are 203 pixels apart, the crop's rows crop.width apart, with
        // the crop's origin subtracted.
        differing += whole.pixels[y * 203 + x] != part.pixels[(y - crop.top) * crop.width + (x - crop.left)];
      }
    }
    EXPECT_EQ(differing, 0) << c.name;
  }
}

TEST(JpegCoefficientCrop, RefusesTooManyBlocksAndAHeaderThatDoesNotFitWhatWasKept) {
  const ByteBuffer big = progressiveJpeg(1200, 1200, true);
  const std::shared_ptr<const KeptForParts> held = keptBy(big);
  const auto* kept = dynamic_cast<const JpegKeptCoefficients*>(held.get());
  ASSERT_NE(kept, nullptr);
  JpegCrop crop;
  // 3 x 150 x 150 blocks.
  EXPECT_EQ(cropKeptJpeg(big, *kept, {0, 0, 1200, 1200}, crop), DecodeStatus::OverLimit);
  // A 136 x 130 part of the same picture stays under the block limit.
  EXPECT_EQ(cropKeptJpeg(big, *kept, {500, 500, 136, 130}, crop), DecodeStatus::Ok);
  // The file's header must match the kept coefficients, so a different width, or 4:2:0 instead of
  // the kept 4:4:4, counts as corrupt.
  EXPECT_EQ(cropKeptJpeg(progressiveJpeg(1300, 1200, true), *kept, {500, 500, 136, 130}, crop), DecodeStatus::Corrupt);
  EXPECT_EQ(cropKeptJpeg(progressiveJpeg(1200, 1200, false), *kept, {500, 500, 136, 130}, crop), DecodeStatus::Corrupt);
}

}  // namespace
}  // namespace moxilo
