#pragma once
// Rows of palette indices packed 1, 4 or 8 bits a pixel, the first pixel in a
// byte's highest bits, as BMP and PCX files store them.
#include <array>
#include <cstdint>
#include <span>

#include "base/byte_buffer.h"
#include "picture/byte_reads.h"
#include "picture/pixel.h"

namespace moxilo {

using IndexedPalette = std::array<Pixel, 256>;

// Fills `out` with the colours of the first out.size() indices of `packed`;
// false, with nothing read, when `packed` holds fewer or `bitCount` is not 1,
// 4 or 8.
bool unpackIndexedRow(ByteSpan packed, std::uint32_t bitCount, const IndexedPalette& palette, std::span<Pixel> out);

}  // namespace moxilo
