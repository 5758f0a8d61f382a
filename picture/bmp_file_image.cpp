#include "picture/bmp_file_image.h"

#include <limits>

namespace moxilo {

std::optional<BmpFileSizes> bmpFileSizes(std::int64_t width, std::int64_t height) {
  constexpr std::int64_t kMaxSide = std::numeric_limits<std::int32_t>::max();
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;
  const std::uint64_t stride = bmpStride(static_cast<std::uint64_t>(width), 24);
  const std::uint64_t imageSize = stride * static_cast<std::uint64_t>(height);
  const std::uint64_t fileSize = kBmpPixelOffset + imageSize;
  if (fileSize > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  return BmpFileSizes{std::uint32_t(stride), std::uint32_t(imageSize), std::uint32_t(fileSize)};
}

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
  putBmpField(header, kBmpFileTypeAt, 'B' | ('M' << 8), 2);
  putBmpField(header, kBmpFileSizeAt, kBmpFileHeaderSize + infoAndRows, 4);
  putBmpField(header, kBmpPixelOffsetAt, kBmpPixelOffset, 4);
  return header;
}

}  // namespace moxilo
