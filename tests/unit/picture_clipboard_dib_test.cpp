#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "picture/bmp_decoder.h"
#include "picture/dib/clipboard_dib.h"
#include "tests/unit/picture_test_bytes.h"

namespace moxilo {
namespace {

using testing::ByteWriter;

constexpr std::uint32_t kBiRgb = 0, kBiBitfields = 3;

// A packed DIB as the clipboard holds it: the header (40, 52, 56, 108 or 124 bytes),
// then the masks when `masksAfter`, a colour table of `coloursUsed` entries,
// then the rows in stored order, each padded to 4 bytes, then `tail` bytes.
struct DibRecipe {
  std::uint32_t headerSize = 40;
  std::int32_t width = 1;
  std::int32_t height = 1;
  std::uint32_t bitCount = 24;
  std::uint32_t compression = kBiRgb;
  std::uint32_t coloursUsed = 0;
  std::vector<std::uint32_t> headerMasks{};  // red, green, blue and alpha at offset 40 of a larger header
  std::vector<std::uint32_t> masksAfter{};   // written right after the header
  std::vector<std::vector<std::uint8_t>> rows{};
  std::size_t cut = 0;    // bytes taken off the end
  std::size_t spare = 0;  // bytes added at the end, as a rounded-up block has
};

ByteBuffer makeDib(const DibRecipe& r) {
  ByteWriter w;
  w.u32(r.headerSize).i32(r.width).i32(r.height).u16(1).u16(r.bitCount).u32(r.compression);
  w.u32(0).u32(2835).u32(2835).u32(r.coloursUsed).u32(0);
  for (const std::uint32_t m : r.headerMasks) w.u32(m);
  while (w.bytes.size() < r.headerSize) w.u8(0);
  for (const std::uint32_t m : r.masksAfter) w.u32(m);
  // A table claimed larger than any real one is only claimed.
  for (std::uint32_t i = 0; i < std::min<std::uint32_t>(r.coloursUsed, 256); ++i) w.u32(0x00ABCDEF);
  const std::size_t rowsStart = w.bytes.size();
  for (const auto& row : r.rows) {
    w.raw(row);
    while ((w.bytes.size() - rowsStart) % 4 != 0) w.u8(0);
  }
  w.bytes.resize(w.bytes.size() - r.cut);
  w.bytes.resize(w.bytes.size() + r.spare, 0xEE);
  return w.bytes;
}

// The plain BMP file the conversion must give: 24-bit, bottom-up, `pixels`
// top-down as 0xRRGGBB.
ByteBuffer plainBmp(std::int32_t width, std::int32_t height, const std::vector<std::uint32_t>& pixels) {
  const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
  const std::uint32_t rows = stride * static_cast<std::uint32_t>(height);
  ByteWriter w;
  w.raw({'B', 'M'}).u32(54 + rows).u32(0).u32(54);
  w.u32(40).i32(width).i32(height).u16(1).u16(24).u32(0).u32(rows).u32(0).u32(0).u32(0).u32(0);
  for (std::int32_t y = height - 1; y >= 0; --y) {
    for (std::int32_t x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y * width + x)];
      w.u8(p).u8(p >> 8).u8(p >> 16);
    }
    for (std::uint32_t pad = static_cast<std::uint32_t>(width) * 3; pad < stride; ++pad) w.u8(0);
  }
  return w.bytes;
}

struct ConvertCase {
  const char* name;
  DibRecipe dib;
  std::int32_t width, height;
  std::vector<std::uint32_t> want;  // top-down
};

TEST(PictureClipboardDib, GivesAPlainBottomUpBmp) {
  const ConvertCase cases[] = {
      {"24-bit bottom-up, odd width padded",
       {.width = 3, .height = 2, .rows = {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF}}},
       3, 2, {0x0000FF, 0x00FF00, 0xFF0000, 0x030201, 0x060504, 0x090807}},
      {"24-bit top-down: the first stored row is the top",
       {.width = 1, .height = -2, .rows = {{0, 0, 0xFF}, {0xFF, 0, 0}}},
       1, 2, {0xFF0000, 0x0000FF}},
      {"32-bit BI_RGB: the fourth byte is not alpha",
       {.width = 2, .height = 1, .bitCount = 32, .rows = {{0x10, 0x20, 0x30, 0x00, 0x40, 0x50, 0x60, 0x7F}}},
       2, 1, {0x302010, 0x605040}},
      {"16-bit BI_RGB is 5-5-5",
       {.width = 3, .height = 1, .bitCount = 16, .rows = {{0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00}}},
       3, 1, {0xFF0000, 0x00FF00, 0x0000FF}},
      {"16-bit BI_BITFIELDS 5-6-5, masks after a 40-byte header",
       {.width = 2, .height = 1, .bitCount = 16, .compression = kBiBitfields,
        .masksAfter = {0xF800, 0x07E0, 0x001F}, .rows = {{0xE0, 0x07, 0x10, 0x84}}},
       2, 1, {0x00FF00, 0x848284}},
      {"32-bit BI_BITFIELDS in red-green-blue byte order",
       {.width = 1, .height = 1, .bitCount = 32, .compression = kBiBitfields,
        .masksAfter = {0x000000FF, 0x0000FF00, 0x00FF0000}, .rows = {{0x11, 0x22, 0x33, 0x00}}},
       1, 1, {0x112233}},
      {"zero masks give black channels",
       {.width = 1, .height = 1, .bitCount = 32, .compression = kBiBitfields,
        .masksAfter = {0, 0x0000FF00, 0}, .rows = {{0x11, 0x22, 0x33, 0x44}}},
       1, 1, {0x002200}},
      {"colour table after the masks is skipped",
       {.width = 1, .height = 1, .bitCount = 24, .coloursUsed = 2, .rows = {{0x01, 0x02, 0x03}}},
       1, 1, {0x030201}},
      {"V5 with alpha: blended over white",
       {.headerSize = 124, .width = 3, .height = 1, .bitCount = 32, .compression = kBiBitfields,
        .headerMasks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
        .rows = {{0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0x80, 0, 0, 0, 0}}},
       3, 1, {0xFF0000, 0xFF7F7F, 0xFFFFFF}},
      {"V5 with an alpha mask but every alpha 0: opaque",
       {.headerSize = 124, .width = 1, .height = 1, .bitCount = 32, .compression = kBiRgb,
        .headerMasks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, .rows = {{0x10, 0x20, 0x30, 0}}},
       1, 1, {0x302010}},
      {"V5 that repeats its masks after the header",
       {.headerSize = 124, .width = 1, .height = 1, .bitCount = 32, .compression = kBiBitfields,
        .headerMasks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0}, .masksAfter = {0x000000FF, 0x0000FF00, 0x00FF0000},
        .rows = {{0x11, 0x22, 0x33, 0}}},
       1, 1, {0x112233}},
      {"V5 with room for repeated masks whose first pixels are not its masks",
       {.headerSize = 124, .width = 3, .height = 1, .bitCount = 32, .compression = kBiBitfields,
        .headerMasks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0},
        .rows = {{0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0}}, .spare = 12},
       3, 1, {0x0000FF, 0x00FF00, 0xFF0000}},
      {"V2 header (52 bytes) holds the masks",
       {.headerSize = 52, .width = 1, .height = 1, .bitCount = 32, .compression = kBiBitfields,
        .headerMasks = {0x000000FF, 0x0000FF00, 0x00FF0000}, .rows = {{0x11, 0x22, 0x33, 0x80}}},
       1, 1, {0x112233}},
      {"V3 header (56 bytes) holds an alpha mask too",
       {.headerSize = 56, .width = 1, .height = 1, .bitCount = 32, .compression = kBiBitfields,
        .headerMasks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, .rows = {{0, 0, 0, 0x80}}},
       1, 1, {0x7F7F7F}},
      {"V4 header with alpha",
       {.headerSize = 108, .width = 1, .height = 1, .bitCount = 32, .compression = kBiBitfields,
        .headerMasks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, .rows = {{0, 0, 0, 0x80}}},
       1, 1, {0x7F7F7F}},
  };
  for (const ConvertCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<ByteBuffer> bmp = bmpFileOfDib(makeDib(c.dib));
    ASSERT_TRUE(bmp.has_value());
    EXPECT_EQ(*bmp, plainBmp(c.width, c.height, c.want));
  }
}

TEST(PictureClipboardDib, RefusesWhatItCannotShow) {
  const std::uint32_t kIntMin = 0x80000000;
  const struct {
    const char* name;
    DibRecipe dib;
  } cases[] = {
      {"height of -2^31", {.width = 1, .height = static_cast<std::int32_t>(kIntMin), .rows = {{1, 2, 3}}}},
      {"height 0", {.width = 1, .height = 0}},
      {"negative width", {.width = -1, .height = 1, .rows = {{1, 2, 3}}}},
      {"rows run past the block", {.width = 2, .height = 2, .rows = {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}}, .cut = 1}},
      {"claims more rows than the block holds", {.width = 1, .height = 40000, .rows = {{1, 2, 3}}}},
      {"wider than the picture limit", {.width = 65537, .height = 1}},
      {"more pixels than may be held whole", {.width = 65536, .height = 65536}},
      {"8-bit palette", {.width = 1, .height = 1, .bitCount = 8, .coloursUsed = 1, .rows = {{0}}}},
      {"run-length compressed", {.width = 1, .height = 1, .bitCount = 24, .compression = 1, .rows = {{1, 2, 3}}}},
      {"BI_BITFIELDS at 24 bits",
       {.width = 1, .height = 1, .compression = kBiBitfields, .masksAfter = {0xFF, 0xFF00, 0xFF0000}, .rows = {{1, 2, 3}}}},
      {"BI_BITFIELDS with the masks cut off", {.width = 1, .height = 1, .bitCount = 32, .compression = kBiBitfields}},
      {"header of 12 bytes (OS/2)", {.headerSize = 12, .width = 1, .height = 1, .rows = {{1, 2, 3}}}},
      {"header of 41 bytes, between the real sizes",
       {.headerSize = 41, .width = 1, .height = 1, .rows = {{1, 2, 3}}}},
      {"header of 100 bytes, between V3 and V4",
       {.headerSize = 100, .width = 1, .height = 1, .rows = {{1, 2, 3}}}},
      // Windows never puts one on the clipboard, and its compression numbers
      // mean other things.
      {"header of 64 bytes (OS/2 2.x)", {.headerSize = 64, .width = 1, .height = 1, .rows = {{1, 2, 3}}}},
      {"header larger than V5", {.headerSize = 4096, .width = 1, .height = 1, .rows = {{1, 2, 3}}}},
      {"a colour table of 2^30 entries", {.width = 1, .height = 1, .coloursUsed = 1u << 30, .rows = {{1, 2, 3}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(bmpFileOfDib(makeDib(c.dib)).has_value());
  }
  EXPECT_FALSE(bmpFileOfDib({}).has_value()) << "empty block";
  const ByteBuffer shortHeader(39, 0);
  EXPECT_FALSE(bmpFileOfDib(shortHeader).has_value()) << "39 bytes";
}

// The block the clipboard fuzzer found: a header size of 41 with BI_BITFIELDS,
// whose masks would be read at bytes 40 to 51 of a block of 51 bytes. Held in
// a buffer of exactly its size, so that a read past it is caught (by the
// sanitizers, and by the standard library's checks in every test build).
TEST(PictureClipboardDib, MasksPastTheBlockAfterAHeaderOf41BytesAreNotRead) {
  const ByteBuffer block = {0x29, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0xfe, 0xff, 0xff, 0xff, 0x01,
                            0x00, 0x20, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x13, 0x0b,
                            0x00, 0x00, 0x13, 0x19, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x27, 0x00,
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0x09, 0x09, 0x40};
  ASSERT_EQ(block.size(), 51u);
  EXPECT_FALSE(bmpFileOfDib(block).has_value());
  // The same with a real 40-byte header: its masks still run one byte past.
  ByteBuffer realHeader = block;
  realHeader[0] = 40;
  EXPECT_FALSE(bmpFileOfDib(realHeader).has_value());
}

TEST(PictureClipboardDib, ALargerBlockThanThePictureNeedsIsFine) {
  // GlobalSize may round the block up; the spare bytes are not pixels.
  const std::optional<ByteBuffer> bmp = bmpFileOfDib(makeDib({.width = 1, .height = 1, .rows = {{1, 2, 3}}, .spare = 13}));
  ASSERT_TRUE(bmp.has_value());
  EXPECT_EQ(*bmp, plainBmp(1, 1, {0x030201}));
}

// Whatever the conversion gives, the program's BMP decoder takes.
TEST(PictureClipboardDib, TheBmpDecoderTakesTheResult) {
  const DibRecipe dib{.headerSize = 124, .width = 5, .height = -3, .bitCount = 32, .compression = kBiBitfields,
                      .headerMasks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
                      .rows = {std::vector<std::uint8_t>(20, 0x80), std::vector<std::uint8_t>(20, 0x40),
                               std::vector<std::uint8_t>(20, 0xC0)}};
  const std::optional<ByteBuffer> bmp = bmpFileOfDib(makeDib(dib));
  ASSERT_TRUE(bmp.has_value());
  FullSizeSink sink;
  ASSERT_EQ(decodeBmp(*bmp, sink), DecodeStatus::Ok);
  EXPECT_EQ(sink.image().size.width, 5u);
  EXPECT_EQ(sink.image().size.height, 3u);
  // The top row: 0x80 in every channel at alpha 0x80, over white.
  EXPECT_EQ(sink.image().pixels[0], 0xBFBFBFu);
}

}  // namespace
}  // namespace moxilo
