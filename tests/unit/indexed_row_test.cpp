#include "picture/indexed_row.h"

#include <gtest/gtest.h>

#include <vector>

namespace moxilo {
namespace {

// Each packing reads its pixels from a byte's high bits down; a row a byte
// short of its pixels, or a packing BMP and PCX never use, is refused with
// the pixels untouched.
TEST(IndexedRow, UnpacksFromTheHighBitsAndRefusesShortRows) {
  IndexedPalette palette{};
  for (std::size_t k = 0; k < palette.size(); ++k) palette[k] = static_cast<Pixel>(0x010101 * k);
  const struct {
    std::uint32_t bitCount;
    ByteBuffer packed;
    std::vector<Pixel> want;
  } cases[] = {
      {1, {0b1010'0000, 0b1000'0000}, {0x010101, 0, 0x010101, 0, 0, 0, 0, 0, 0x010101}},
      {4, {0x3C, 0xF0}, {0x030303, 0x0C0C0C, 0x0F0F0F}},
      {8, {7, 255}, {0x070707, 0xFFFFFF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bitCount);
    std::vector<Pixel> out(c.want.size(), 0xABCDEF);
    ASSERT_TRUE(unpackIndexedRow(c.packed, c.bitCount, palette, out));
    EXPECT_EQ(out, c.want);

    const ByteBuffer shortRow(c.packed.begin(), c.packed.end() - 1);
    std::vector<Pixel> untouched(c.want.size(), 0xABCDEF);
    EXPECT_FALSE(unpackIndexedRow(shortRow, c.bitCount, palette, untouched));
    EXPECT_EQ(untouched, std::vector<Pixel>(c.want.size(), 0xABCDEF));
  }
  std::vector<Pixel> out(2);
  EXPECT_FALSE(unpackIndexedRow(ByteBuffer{1, 2, 3, 4}, 2, palette, out)) << "2 bits a pixel";
}

}  // namespace
}  // namespace moxilo
