// The table of picture kinds, checked through what uses it: a small file of
// each kind must be told as that kind and come out of decodePicture as that
// kind's result, its still picture of the file's own size. Every file has a
// size of its own, so a row that points at another kind's decoder fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "picture/animation.h"
#include "picture/decode_still.h"
#include "picture/decoded_picture.h"
#include "picture/full_size_sink.h"
#include "picture/recognise.h"
#include "tests/unit/gif_test_file.h"
#include "tests/unit/jpeg_test_file.h"
#include "tests/unit/picture_test_bytes.h"
#include "tests/unit/png_test_file.h"
#include "tests/unit/webp_test_files.h"

namespace moxilo {
namespace {

constexpr Size kBox = {136, 130};

enum class Shows { Still, Icon, Animation };

struct KindCase {
  const char* name;
  ByteBuffer bytes;
  PictureKind kind;
  Shows shows;
  Size fullSize;  // a still's, or an animation's canvas
  int frames = 1;
};

ByteBuffer iconFile(std::uint16_t type) {
  testing::ByteWriter w;
  w.u16(0).u16(type).u16(1).u8(32).u8(32).u8(16).u8(0).u16(1).u16(4).u32(40).u32(22);
  w.u32(40).i32(32).i32(64).u16(1).u16(4).zeros(24);
  return w.bytes;
}

ByteBuffer jpegFile(int width, int height) {
  return test::encodeTestJpeg(width, height, 3, JCS_RGB, [](jpeg_compress_struct&) {},
                              [width](int, JSAMPLE* row) { std::fill(row, row + width * 3, JSAMPLE{90}); });
}

ByteBuffer gifFile(int frames) {
  test::GifTestFile file{.width = 4, .height = 3, .globalColours = {0x000000, 0xFFFFFF}};
  for (int k = 0; k < frames; ++k) {
    file.frames.push_back({.width = 4, .height = 3, .indices = std::vector<std::uint8_t>(12, k % 2), .delay = 10});
  }
  return test::makeGif(file);
}

ByteBuffer pngFile() {
  return test::makePng({.width = 7, .height = 2, .colourType = 0, .samples = std::vector<std::uint16_t>(14, 200)});
}

std::vector<KindCase> cases() {
  return {
      {"BMP", testing::makeBmp({.width = 3, .height = 2, .rows = {std::vector<std::uint8_t>(9, 1),
                                                                  std::vector<std::uint8_t>(9, 2)}}),
       PictureKind::Bmp, Shows::Still, {3, 2}},
      {"JPEG", jpegFile(5, 9), PictureKind::Jpeg, Shows::Still, {5, 9}},
      {"ICO", iconFile(1), PictureKind::Ico, Shows::Icon, {}},
      {"CUR", iconFile(2), PictureKind::Cur, Shows::Icon, {}},
      {"GIF, one image", gifFile(1), PictureKind::Gif, Shows::Still, {4, 3}},
      {"GIF, three images", gifFile(3), PictureKind::Gif, Shows::Animation, {4, 3}, 3},
      {"PCX 8-bit", testing::makePcx({.right = 5, .bytesPerLine = 6, .data = {0xC6, 1}, .palette = {0, 0xABCDEF}}),
       PictureKind::Pcx8, Shows::Still, {6, 1}},
      {"PCX 1-bit",
       testing::makePcx({.version = 3, .bitsPerPixel = 1, .right = 9, .bottom = 1, .data = {0xA0, 0x40, 0xC2, 0xFF}}),
       PictureKind::Pcx1, Shows::Still, {10, 2}},
      {"PNG", pngFile(), PictureKind::Png, Shows::Still, {7, 2}},
      {"WebP, still", test::readWebPFixture("lossy.webp"), PictureKind::WebP, Shows::Still, {37, 23}},
      {"WebP, animated", test::readWebPFixture("img2webp-100.webp"), PictureKind::WebP, Shows::Animation, {24, 16},
       4},
  };
}

// Fatal failures end only the case at hand, so every wrong row is named.
void expectToldAndDecoded(const KindCase& c) {
  ASSERT_EQ(recognisePicture(c.bytes), c.kind);
  const DecodedPicture picture = decodePicture(c.bytes, kBox, ScaleMode::AreaAverage);
  FullSizeSink full;
  const DecodeStatus still = decodeStill(c.bytes, c.kind, full, {}).status;
  switch (c.shows) {
    case Shows::Still: {
      ASSERT_EQ(still, DecodeStatus::Ok);
      EXPECT_EQ(full.image().size.width, c.fullSize.width);
      EXPECT_EQ(full.image().size.height, c.fullSize.height);
      // The headers alone give the size the decoder announces.
      const std::optional<Size> stored = storedPictureSize(c.bytes, c.kind);
      ASSERT_TRUE(stored.has_value());
      EXPECT_EQ(stored->width, c.fullSize.width);
      EXPECT_EQ(stored->height, c.fullSize.height);
      const auto* scaled = std::get_if<StillImage>(&picture);
      ASSERT_NE(scaled, nullptr);
      EXPECT_EQ(scaled->size.width, kBox.width);
      EXPECT_EQ(scaled->size.height, kBox.height);
      break;
    }
    case Shows::Icon: {
      EXPECT_EQ(still, DecodeStatus::Unsupported);
      const auto* icon = std::get_if<IconImage>(&picture);
      ASSERT_NE(icon, nullptr);
      EXPECT_EQ(icon->resource.data(), c.bytes.data() + 22);
      break;
    }
    case Shows::Animation: {
      EXPECT_EQ(still, DecodeStatus::Unsupported);
      const auto* animation = std::get_if<std::unique_ptr<Animation>>(&picture);
      ASSERT_NE(animation, nullptr);
      EXPECT_EQ((*animation)->frameCount(), c.frames);
      EXPECT_EQ((*animation)->size().width, c.fullSize.width);
      EXPECT_EQ((*animation)->size().height, c.fullSize.height);
      break;
    }
  }
}

TEST(PictureKinds, EachKindIsToldAndDecodedThroughItsOwnRow) {
  for (const KindCase& c : cases()) {
    SCOPED_TRACE(c.name);
    expectToldAndDecoded(c);
  }
}

// What decodePicture takes from a row must fit together: a player for every
// animation test, a kind is either an icon or pictures, never both, and
// only a kind with still pictures decodes their parts.
TEST(PictureKinds, EveryRowIsWhole) {
  for (const PictureKindEntry& entry : pictureKinds()) {
    SCOPED_TRACE(std::string(entry.name));
    EXPECT_FALSE(entry.name.empty());
    EXPECT_NE(entry.hasSignature, nullptr);
    EXPECT_EQ(entry.isAnimation == nullptr, entry.animate == nullptr);
    EXPECT_NE(entry.readIcon != nullptr, entry.decodeStill != nullptr || entry.animate != nullptr);
    EXPECT_TRUE(entry.decodePart == nullptr || entry.decodeStill != nullptr);
    EXPECT_EQ(entry.storedSize != nullptr, entry.decodeStill != nullptr);
  }
}

// A new kind comes with a file of its own in the table above.
TEST(PictureKinds, EveryKindHasAFileHere) {
  const std::vector<KindCase> files = cases();
  for (const PictureKindEntry& entry : pictureKinds()) {
    EXPECT_TRUE(std::ranges::any_of(files, [&](const KindCase& c) { return c.kind == entry.kind; })) << entry.name;
  }
}

}  // namespace
}  // namespace moxilo
