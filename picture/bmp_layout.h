#pragma once
// The layout of a BMP file and of the device-independent bitmap (DIB) in it:
// a 14-byte file header, then the DIB: an information header, optional colour
// masks and colour table, then the pixel rows, each padded to 4 bytes. The
// clipboard holds a DIB without the file header. All numbers little-endian.
#include <cstddef>
#include <cstdint>
#include <span>

namespace moxilo {

// The file header's fields, from the file's start.
inline constexpr std::uint32_t kBmpFileHeaderSize = 14;
inline constexpr std::size_t kBmpFileTypeAt = 0;  // "BM"
inline constexpr std::size_t kBmpFileSizeAt = 2;
inline constexpr std::size_t kBmpPixelOffsetAt = 10;

// The information header sizes that exist. Each larger header starts with
// the fields of the smaller ones.
inline constexpr std::uint32_t kBmpCoreHeaderSize = 12;  // OS/2 1.x, 16-bit sides
inline constexpr std::uint32_t kBmpInfoHeaderSize = 40;  // BITMAPINFOHEADER
inline constexpr std::uint32_t kBmpV2HeaderSize = 52;    // with the red, green and blue masks
inline constexpr std::uint32_t kBmpV3HeaderSize = 56;    // and the alpha mask
inline constexpr std::uint32_t kBmpOs2V2HeaderSize = 64;  // OS/2 2.x: other fields after the first 40
inline constexpr std::uint32_t kBmpV4HeaderSize = 108;   // and colour space
inline constexpr std::uint32_t kBmpV5HeaderSize = 124;   // and ICC profile

// The information header's fields, from the header's start.
inline constexpr std::size_t kBmpHeaderSizeAt = 0;
inline constexpr std::size_t kBmpWidthAt = 4;
inline constexpr std::size_t kBmpHeightAt = 8;  // negative: rows stored top-down
inline constexpr std::size_t kBmpPlanesAt = 12;
inline constexpr std::size_t kBmpBitCountAt = 14;
inline constexpr std::size_t kBmpCompressionAt = 16;
inline constexpr std::size_t kBmpImageSizeAt = 20;
inline constexpr std::size_t kBmpColoursUsedAt = 32;
// The colour masks: inside a V2 header and larger, or right after a 40-byte
// header with BI_BITFIELDS.
inline constexpr std::size_t kBmpRedMaskAt = 40;
inline constexpr std::size_t kBmpGreenMaskAt = 44;
inline constexpr std::size_t kBmpBlueMaskAt = 48;
inline constexpr std::size_t kBmpAlphaMaskAt = 52;  // V3 header and larger
inline constexpr std::uint32_t kBmpMasksSize = 12;  // red, green and blue

inline constexpr std::uint32_t kBmpCompressionRgb = 0;        // BI_RGB
inline constexpr std::uint32_t kBmpCompressionBitfields = 3;  // BI_BITFIELDS
inline constexpr std::uint32_t kBmpColourEntrySize = 4;       // blue, green, red, 0

// A file of one 40-byte information header and no colour table.
inline constexpr std::uint32_t kBmpPixelOffset = kBmpFileHeaderSize + kBmpInfoHeaderSize;

// Bytes of one stored row: `bitCount` bits a pixel, padded to 4 bytes.
constexpr std::uint64_t bmpStride(std::uint64_t width, std::uint32_t bitCount) {
  return (width * bitCount + 31) / 32 * 4;
}

// Writes the low `count` bytes of `value` at `at`, little-endian.
inline void putBmpField(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value, std::size_t count) {
  const std::span<std::uint8_t> field = bytes.subspan(at, count);
  for (std::size_t k = 0; k < count; ++k) field[k] = static_cast<std::uint8_t>(value >> (8 * k));
}

}  // namespace moxilo
