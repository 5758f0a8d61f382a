/*
 * Expands packed palette indices into pixels, checking the row's length once, before any read.
 */
#include "picture/indexed_row.h"

namespace moxilo {

bool unpackIndexedRow(ByteSpan packed, std::uint32_t bitCount, const IndexedPalette& palette, std::span<Pixel> out) {
  if (packed.size() < packedRowBytes(out.size(), bitCount)) return false;
  const std::size_t width = out.size();
  switch (bitCount) {
    case 1:
      // Bit 7 holds the first pixel: x = 10 reads byte 1, shifted right by 5.
      for (std::size_t x = 0; x < width; ++x) out[x] = palette[(packed[x >> 3] >> (7 - (x & 7))) & 1];
      return true;
    case 4:
      // Even x takes the high nibble, odd x the low one.
      for (std::size_t x = 0; x < width; ++x) out[x] = palette[(packed[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
      return true;
    case 8:
      for (std::size_t x = 0; x < width; ++x) out[x] = palette[packed[x]];
      return true;
    default:
      return false;
  }
}

}  // namespace moxilo
