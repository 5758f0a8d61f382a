#pragma once
// Packed device-independent bitmaps as the clipboard holds them (an information
// header, optional colour masks and colour table, then the pixel rows, with no
// file header) turned into the bytes of a BMP file that the BMP decoder takes.
#include <optional>

#include "base/byte_buffer.h"

namespace moxilo {

// The 24-bit, bottom-up, uncompressed BMP file (a 14-byte file header, a
// 40-byte information header, the rows padded to 4 bytes) that shows the DIB.
// Taken: information headers of 40, 52, 56, 108 and 124 bytes (no other
// size), 16, 24 and 32 bits per pixel, uncompressed (BI_RGB) or with colour
// masks (BI_BITFIELDS, 16 and 32 bits), bottom-up or top-down (negative
// height). Alpha is used only when a header of 56 bytes or more gives an
// alpha mask: each pixel is blended over white. A
// zero colour mask gives a channel of 0. `dib` is the whole clipboard block,
// so every read stays inside it. Nothing for anything else, or past the
// picture limits.
std::optional<ByteBuffer> bmpFileOfDib(ByteSpan dib);

}  // namespace moxilo
