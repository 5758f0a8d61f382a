/*
 * Checks how decodePicture hands back each kind of result. A BMP comes back as a StillImage scaled
 * to the box in both scale modes. An icon file comes back as an IconImage that points into the
 * input's own bytes. Text, a bare BMP signature, 16-bit and run-length BMPs and a too-short GIF
 * come back as the empty std::monostate.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <variant>

#include "picture/decoded_picture.h"
#include "picture/gif/gif_animation.h"
#include "tests/unit/picture_test_bytes.h"

namespace moxilo {
namespace {

constexpr Size kBox = {136, 130};

TEST(PictureDecode, EachKindGivesItsKindOfResult) {
  const ByteBuffer bmp = testing::makeBmp({.width = 1, .height = 1, .rows = {{0x30, 0x20, 0x10}}});
  for (const ScaleMode mode : {ScaleMode::AreaAverage, ScaleMode::Sample}) {
    const DecodedPicture picture = decodePicture(bmp, kBox, mode);
    const auto* still = std::get_if<StillImage>(&picture);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->size.width, kBox.width);
    EXPECT_EQ(still->size.height, kBox.height);
    // A 1 x 1 picture fills the whole box with its one colour.
    for (const Pixel p : still->pixels) ASSERT_EQ(p, 0x102030u);
  }

  testing::ByteWriter icon;
  // Icon header of type 1 with one entry, then that entry: 32 by 32, 16 colours, 4 bits, 40 bytes
  // of image at offset 22, which is the 6-byte header plus one 16-byte entry.
  icon.u16(0).u16(1).u16(1).u8(32).u8(32).u8(16).u8(0).u16(1).u16(4).u32(40).u32(22);
  // The image's header gives a height of 64 because it counts the image and its mask, so the
  // expected height below is 32.
  icon.u32(40).i32(32).i32(64).u16(1).u16(4).zeros(24);
  const DecodedPicture iconPicture = decodePicture(icon.bytes, kBox, ScaleMode::AreaAverage);
  const auto* chosen = std::get_if<IconImage>(&iconPicture);
  ASSERT_NE(chosen, nullptr);
  // A pointer comparison, so the resource must be a view into the input at offset 22, not bytes
  // copied out of it.
  EXPECT_EQ(chosen->resource.data(), icon.bytes.data() + 22);
  EXPECT_EQ(chosen->height, 32);
}

TEST(PictureDecode, NothingForWhatIsNoPicture) {
  std::string_view text = "just some text, not a picture";
  ByteBuffer bmp16 = testing::makeBmp({.width = 1, .height = 1, .bitCount = 16, .rows = {{0, 0}}});
  ByteBuffer rle = testing::makeBmp({.width = 1, .height = 1, .bitCount = 8, .compression = 1, .rows = {{0, 0}}});
  const ByteBuffer cases[] = {
      ByteBuffer(text.begin(), text.end()), ByteBuffer{'B', 'M', 0, 0, 0}, bmp16, rle,
      ByteBuffer{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0},  // 13 bytes: too short for a GIF
  };
  for (const ByteBuffer& bytes : cases) {
    EXPECT_TRUE(std::holds_alternative<std::monostate>(decodePicture(bytes, kBox, ScaleMode::AreaAverage)))
        << bytes.size() << " bytes";
  }
}

}  // namespace
}  // namespace moxilo
