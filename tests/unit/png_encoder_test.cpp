// The PNG encoder that Copy uses: what it writes decodes back, through the
// program's own PNG decoder, to exactly the pixels given.
#include <gtest/gtest.h>

#include <optional>

#include "picture/full_size_sink.h"
#include "picture/png/png_decoder.h"
#include "picture/png/png_encoder.h"
#include "picture/recognise.h"

namespace moxilo {
namespace {

// Every channel takes many values, so a swapped channel or a shifted row shows.
StillImage pattern(Size size) {
  StillImage image{size, {}};
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      image.pixels.push_back(static_cast<Pixel>(((x * 7) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | ((x + y) & 0xFF)));
    }
  }
  return image;
}

TEST(PngEncoder, DecodesBackToTheSamePixels) {
  const struct {
    const char* name;
    Size size;
  } cases[] = {{"the avatar box", {136, 130}}, {"one pixel", {1, 1}}, {"a column", {1, 300}}, {"a row", {257, 1}}};
  for (const auto& c : cases) {
    const StillImage image = pattern(c.size);
    const std::optional<ByteBuffer> png = encodePng(image);
    ASSERT_TRUE(png) << c.name;
    EXPECT_EQ(recognisePicture(*png), PictureKind::Png) << c.name;
    FullSizeSink sink;
    ASSERT_EQ(decodePng(*png, sink), DecodeStatus::Ok) << c.name;
    const StillImage back = sink.image();
    EXPECT_EQ(back.size.width, c.size.width) << c.name;
    EXPECT_EQ(back.size.height, c.size.height) << c.name;
    EXPECT_EQ(back.pixels, image.pixels) << c.name;
  }
}

TEST(PngEncoder, RefusesAnImageWithoutPixels) {
  EXPECT_FALSE(encodePng(StillImage{}));
  EXPECT_FALSE(encodePng(StillImage{{2, 2}, {0, 0, 0}})) << "fewer pixels than its size";
}

}  // namespace
}  // namespace moxilo
