// Still WebP pictures: pixels against dwebp's decoding blended over white,
// the path to the box, the library's scaling of large lossy pictures, limits,
// and data that ends early or is damaged.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "picture/animation.h"
#include "picture/decode_still.h"
#include "picture/decoded_picture.h"
#include "picture/full_size_sink.h"
#include "picture/webp/webp_decoder.h"
#include "tests/unit/webp_test_files.h"

namespace moxilo {
namespace {

using test::areaAverage;
using test::largestDifference;
using test::readPpmFixture;
using test::readWebPFixture;

constexpr Size kBox{136, 130};

StillImage decodeFull(const ByteBuffer& bytes, DecodeStatus expected = DecodeStatus::Ok) {
  FullSizeSink sink;
  EXPECT_EQ(decodeWebP(bytes, sink), expected);
  return sink.image();
}

StillImage decodeToBox(const ByteBuffer& bytes) {
  const DecodedPicture picture = decodePicture(bytes, kBox, ScaleMode::AreaAverage);
  const auto* still = std::get_if<StillImage>(&picture);
  return still ? *still : StillImage{};
}

// A VP8L file's size fields (14 bits each, less one) set to `width` x `height`.
ByteBuffer withLosslessSize(ByteBuffer bytes, std::uint32_t width, std::uint32_t height) {
  EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "VP8L");
  const std::uint32_t bits = (width - 1) | (height - 1) << 14 | (bytes[24] & 0xF0u) << 24;
  for (int k = 0; k < 4; ++k) bytes[21 + k] = static_cast<std::uint8_t>(bits >> (8 * k));
  return bytes;
}

// A simple lossy file's frame size set to `width` x `height`.
ByteBuffer withLossySize(ByteBuffer bytes, std::uint32_t width, std::uint32_t height) {
  EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "VP8 ");
  bytes[26] = static_cast<std::uint8_t>(width);
  bytes[27] = static_cast<std::uint8_t>(width >> 8);
  bytes[28] = static_cast<std::uint8_t>(height);
  bytes[29] = static_cast<std::uint8_t>(height >> 8);
  return bytes;
}

TEST(WebPDecoder, StillsMatchDwebpBlendedOverWhite) {
  struct Case {
    const char* name;
    int tolerance;  // blending rounds once here, once in ImageMagick
  };
  for (const Case& c : {Case{"lossy", 0}, Case{"lossy-big", 0}, Case{"lossless", 0}, Case{"lossless-alpha", 1},
                        Case{"lossy-alpha", 1}}) {
    const StillImage reference = readPpmFixture(std::string(c.name) + ".ppm");
    ASSERT_FALSE(reference.pixels.empty()) << c.name;
    const StillImage ours = decodeFull(readWebPFixture(std::string(c.name) + ".webp"));
    EXPECT_LE(largestDifference(ours, reference), c.tolerance) << c.name;
  }
}

// Transparent columns (alpha 0 at the left) come out white, opaque ones as
// their colour: the ramp is blended over white, not dropped.
TEST(WebPDecoder, AlphaIsBlendedOverWhite) {
  for (const char* name : {"lossless-alpha.webp", "lossy-alpha.webp"}) {
    const StillImage ours = decodeFull(readWebPFixture(name));
    ASSERT_EQ(ours.size.width, 37) << name;
    EXPECT_EQ(ours.pixels[0], 0xFFFFFFu) << name;
  }
  const StillImage opaque = decodeFull(readWebPFixture("lossless.webp"));
  EXPECT_EQ(decodeFull(readWebPFixture("lossless-alpha.webp")).pixels[36], opaque.pixels[36]);
}

// The picture in the box is the exact area average of the full decode.
TEST(WebPDecoder, BoxIsTheAreaAverageOfTheFullDecode) {
  for (const char* name : {"lossy", "lossy-big", "lossless", "lossless-alpha", "lossy-alpha"}) {
    const StillImage reference = readPpmFixture(std::string(name) + ".ppm");
    EXPECT_LE(largestDifference(decodeToBox(readWebPFixture(std::string(name) + ".webp")),
                                areaAverage(reference, kBox)),
              1)
        << name;
  }
}

// A lossy picture of more than kWebPDetailPerBox times the box reaches the
// sink at that size, and its area average stays near the full decode's: the
// library shrinks the half-size chroma planes where the full decode
// interpolates them, which shows at sharp colour edges (5 levels at most on
// this picture's, whatever the detail kept).
TEST(WebPDecoder, LargeLossyPictureIsScaledWhileDecoded) {
  const ByteBuffer bytes = readWebPFixture("lossy-large.webp");
  FullSizeSink reduced;
  ASSERT_EQ(decodeStill(bytes, PictureKind::WebP, reduced, {.box = kBox}).status, DecodeStatus::Ok);
  EXPECT_EQ(reduced.image().size.width, static_cast<int>(kWebPDetailPerBox * 136));
  EXPECT_EQ(reduced.image().size.height, static_cast<int>(kWebPDetailPerBox * 130));
  const int difference =
      largestDifference(decodeToBox(bytes), areaAverage(readPpmFixture("lossy-large.ppm"), kBox));
  std::printf("lossy 1400 x 1100 to the box: largest difference %d from the full decode's area average\n",
              difference);
  EXPECT_LE(difference, 5);
}

TEST(WebPDecoder, LimitsAreCheckedBeforeDecoding) {
  struct Case {
    const char* name;
    ByteBuffer bytes;
    Size box;
    DecodeStatus expected;
  };
  const ByteBuffer lossless = readWebPFixture("lossless.webp");
  const ByteBuffer lossy = readWebPFixture("lossy.webp");
  const Case cases[] = {
      {"lossless past the whole-picture cap", withLosslessSize(lossless, 16384, 16384), {}, DecodeStatus::OverLimit},
      {"the same with a box", withLosslessSize(lossless, 16384, 16384), kBox, DecodeStatus::OverLimit},
      {"lossy past the cap, no box", withLossySize(lossy, 16383, 16383), {}, DecodeStatus::OverLimit},
  };
  for (const Case& c : cases) {
    FullSizeSink sink;
    EXPECT_EQ(decodeWebP(c.bytes, sink, c.box), c.expected) << c.name;
    EXPECT_TRUE(sink.image().pixels.empty()) << c.name;
  }
}

// Rows decoded before the data ends are kept, the rest is white; data the
// library rejects gives nothing.
TEST(WebPDecoder, DataThatEndsEarlyOrIsDamaged) {
  struct Case {
    const char* name;
    std::size_t rowsBeforeTheEnd;  // a lossless picture comes in batches of 16 rows
  };
  for (const auto& [name, rowsBeforeTheEnd] : {Case{"lossy-big", 100}, Case{"lossless", 0}}) {
    const ByteBuffer whole = readWebPFixture(std::string(name) + ".webp");
    const StillImage reference = readPpmFixture(std::string(name) + ".ppm");
    const ByteBuffer half(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
    const StillImage ours = decodeFull(half);
    ASSERT_EQ(ours.pixels.size(), reference.pixels.size()) << name;
    EXPECT_EQ(ours.pixels.back(), 0xFFFFFFu) << name;
    const auto width = static_cast<std::size_t>(reference.size.width);
    std::size_t matching = 0;
    while (matching < ours.pixels.size() / width &&
           std::equal(ours.pixels.begin() + matching * width, ours.pixels.begin() + (matching + 1) * width,
                      reference.pixels.begin() + matching * width)) {
      ++matching;
    }
    EXPECT_GE(matching, rowsBeforeTheEnd) << name;
  }
  ByteBuffer damaged = readWebPFixture("lossless.webp");
  std::fill(damaged.begin() + 25, damaged.begin() + 60, 0xFF);  // the transforms and code lengths
  decodeFull(damaged, DecodeStatus::Corrupt);
  const ByteBuffer header = readWebPFixture("lossy.webp");
  EXPECT_TRUE(decodeToBox(ByteBuffer(header.begin(), header.begin() + 20)).pixels.empty());
}

TEST(WebPDecoder, RefusedSizeGivesNothing) {
  class Refusing final : public RowSink {
   public:
    bool begin(std::uint32_t, std::uint32_t) override { return false; }
    void row(std::uint32_t, std::span<const Pixel>) override { ADD_FAILURE() << "row after a refusal"; }
    void sparseRow(std::uint32_t, std::uint32_t, std::uint32_t, std::span<const Pixel>) override {
      ADD_FAILURE() << "sparse row after a refusal";
    }
  } sink;
  EXPECT_EQ(decodeWebP(readWebPFixture("lossy.webp"), sink), DecodeStatus::OverLimit);
}

}  // namespace
}  // namespace moxilo
