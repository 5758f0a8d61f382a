#pragma once
// A BmpFileImage: one whole 24-bit BMP file held in memory, a 14-byte file
// header, a 40-byte information header and the pixel rows, bottom row first,
// with no colour table (the layout in picture/bmp_layout.h).
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "base/byte_buffer.h"
#include "picture/bmp_layout.h"
#include "picture/pixel.h"
#include "picture/still_image.h"

namespace moxilo {

using BmpFileHeader = std::array<std::uint8_t, kBmpFileHeaderSize>;
using BmpInfoHeader = std::array<std::uint8_t, kBmpInfoHeaderSize>;

struct BmpFileSizes {
  std::uint32_t stride;     // bytes of one stored row: 3 per pixel, padded to 4
  std::uint32_t imageSize;  // stride x height
  std::uint32_t fileSize;   // headers plus rows
};

// Null when a side is not positive or the file would not fit the 32-bit size
// fields.
std::optional<BmpFileSizes> bmpFileSizes(std::int64_t width, std::int64_t height);

// 40, width, height (positive: bottom-up), 1 plane, 24 bits, uncompressed, the
// given image size, then resolutions and colour counts all 0.
BmpInfoHeader bmpInfoHeader(std::int32_t width, std::int32_t height, std::uint32_t imageSize);

// "BM", the file size (this header plus `infoAndRows`, the information header
// and the rows that follow it), two reserved zeros and the pixel offset 54.
BmpFileHeader bmpFileHeader(std::uint32_t infoAndRows);

// Fills `row` with the pixels of row `y`, counted from the top.
using BmpRowSource = std::function<void(std::uint32_t y, std::span<Pixel> row)>;

// The BmpFileImage of a picture of `size` whose rows `rowAt` gives, one at a
// time; nothing when bmpFileSizes() refuses the size.
std::optional<ByteBuffer> encodeBmp(Size size, const BmpRowSource& rowAt);

// The BmpFileImage of `image`; nothing when it is empty or holds fewer or
// more pixels than its size.
std::optional<ByteBuffer> encodeBmp(const StillImage& image);

}  // namespace moxilo
