/*
 * Builds a whole 24-bit BMP file in memory. The sizes are checked and worked out first, then both
 * headers are filled field by field, then the rows are requested one at a time, turned into
 * blue-green-red bytes and appended bottom row first. The StillImage overload checks the pixel
 * count and supplies rows from the image's own pixels, so both overloads go through one encoder.
 */
#include "picture/bmp_file_image.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "base/rgb.h"

namespace moxilo {

// Stride uses 64-bit arithmetic, so a side of up to 2^31-1 cannot overflow it. For example, width
// 5 gives (120+31)/32*4 = 16 bytes, which is 15 pixel bytes and 1 pad byte. Height 3 then gives
// imageSize 48 and fileSize 102. Only fileSize is checked against 32 bits because the other two
// values are never larger.
std::optional<BmpFileSizes> bmpFileSizes(std::int64_t width, std::int64_t height) {
  constexpr std::int64_t kMaxSide = std::numeric_limits<std::int32_t>::max();
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;
  const std::uint64_t stride = bmpStride(static_cast<std::uint64_t>(width), 24);
  const std::uint64_t imageSize = stride * static_cast<std::uint64_t>(height);
  const std::uint64_t fileSize = kBmpPixelOffset + imageSize;
  if (fileSize > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  return BmpFileSizes{std::uint32_t(stride), std::uint32_t(imageSize), std::uint32_t(fileSize)};
}

// Fields that are not written stay zero from the value-initialised array, so compression is BI_RGB
// and the resolutions and colour counts are 0.
BmpInfoHeader bmpInfoHeader(std::int32_t width, std::int32_t height, std::uint32_t imageSize) {
  BmpInfoHeader header{};
  putBmpField(header, kBmpHeaderSizeAt, kBmpInfoHeaderSize, 4);
  putBmpField(header, kBmpWidthAt, std::uint32_t(width), 4);
  putBmpField(header, kBmpHeightAt, std::uint32_t(height), 4);
  putBmpField(header, kBmpPlanesAt, 1, 2);
  putBmpField(header, kBmpBitCountAt, 24, 2);
  putBmpField(header, kBmpImageSizeAt, imageSize, 4);
  return header;
}

BmpFileHeader bmpFileHeader(std::uint32_t infoAndRows) {
  BmpFileHeader header{};
  // Written little-endian, this puts 'B' in byte 0 and 'M' in byte 1.
  putBmpField(header, kBmpFileTypeAt, 'B' | ('M' << 8), 2);
  putBmpField(header, kBmpFileSizeAt, kBmpFileHeaderSize + infoAndRows, 4);
  putBmpField(header, kBmpPixelOffsetAt, kBmpPixelOffset, 4);
  return header;
}

std::optional<ByteBuffer> encodeBmp(Size size, const BmpRowSource& rowAt) {
  const std::optional<BmpFileSizes> sizes = bmpFileSizes(size.width, size.height);
  if (!sizes) return std::nullopt;
  // With the example above, 14 + 40 + 48 gives 102, which equals sizes->fileSize.
  const BmpFileHeader fileHeader = bmpFileHeader(kBmpInfoHeaderSize + sizes->imageSize);
  const BmpInfoHeader infoHeader = bmpInfoHeader(size.width, size.height, sizes->imageSize);
  ByteBuffer file;
  // Reserving the whole file up front means the appends below never reallocate.
  file.reserve(sizes->fileSize);
  file.insert(file.end(), fileHeader.begin(), fileHeader.end());
  file.insert(file.end(), infoHeader.begin(), infoHeader.end());
  const auto width = static_cast<std::size_t>(size.width);
  std::vector<Pixel> pixels(width);
  // Blue, green, red a pixel, the padding zero.
  std::vector<std::uint8_t> stored(sizes->stride, 0);
  // The file stores the bottom row first.
  for (std::uint32_t y = static_cast<std::uint32_t>(size.height); y-- > 0;) {
    // The same pixel buffer is reused for every row. The pad bytes of `stored` are never written,
    // so they stay zero for all rows.
    rowAt(y, pixels);
    for (std::size_t x = 0; x < width; ++x) {
      const Rgb rgb = rgbOf(pixels[x]);
      stored[3 * x] = rgb.blue;
      stored[3 * x + 1] = rgb.green;
      stored[3 * x + 2] = rgb.red;
    }
    file.insert(file.end(), stored.begin(), stored.end());
  }
  return file;
}

std::optional<ByteBuffer> encodeBmp(const StillImage& image) {
  const Size size = image.size;
  if (size.width <= 0 || size.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height)) {
    return std::nullopt;
  }
  const auto width = static_cast<std::size_t>(size.width);
  const std::span<const Pixel> pixels(image.pixels);
  // The size check above makes every subspan of width pixels at y*width fall inside the image's
  // pixels.
  return encodeBmp(size, [&](std::uint32_t y, std::span<Pixel> row) {
    const std::span<const Pixel> from = pixels.subspan(y * width, width);
    std::copy(from.begin(), from.end(), row.begin());
  });
}

}  // namespace moxilo
