#include "picture/bmp_decoder.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "base/rgb.h"
#include "picture/bmp_layout.h"
#include "picture/byte_reads.h"
#include "picture/indexed_row.h"
#include "picture/picture_limits.h"

namespace moxilo {
namespace {

// Where the parts of a BMP file lie and how its rows are stored.
struct StoredBitmap {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool topDown = false;
  std::uint32_t bitCount = 0;
  ByteSpan palette;  // 4 bytes an entry
  ByteSpan rows;     // `stride` bytes each, in stored order
  std::uint64_t stride = 0;
};

bool supportedBitCount(std::uint32_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
}

DecodeStatus readLayout(ByteSpan bytes, StoredBitmap& layout) {
  if (!fits(bytes, 0, kBmpPixelOffset)) return DecodeStatus::Truncated;
  ByteReader file(bytes);
  const ByteSpan info = bytes.subspan(kBmpFileHeaderSize);
  ByteReader header(info);
  const std::uint32_t headerSize = header.u32le(kBmpHeaderSizeAt);
  // Smaller headers (the 12-byte core header) are not taken. A larger one
  // (V4, V5) starts with the same 40 bytes; its colour table follows the
  // whole header.
  if (headerSize < kBmpInfoHeaderSize) return DecodeStatus::Unsupported;
  const std::int32_t width = header.i32le(kBmpWidthAt);
  const std::int32_t height = header.i32le(kBmpHeightAt);
  layout.bitCount = header.u16le(kBmpBitCountAt);
  const std::uint32_t compression = header.u32le(kBmpCompressionAt);
  const std::uint32_t coloursUsed = header.u32le(kBmpColoursUsedAt);
  if (compression != kBmpCompressionRgb || !supportedBitCount(layout.bitCount)) return DecodeStatus::Unsupported;
  if (width <= 0 || height == 0 || height == INT32_MIN) return DecodeStatus::Corrupt;
  layout.width = static_cast<std::uint32_t>(width);
  layout.topDown = height < 0;
  layout.height = static_cast<std::uint32_t>(layout.topDown ? -height : height);
  if (!withinPictureLimits(layout.width, layout.height)) return DecodeStatus::OverLimit;

  const std::uint64_t paletteOffset = kBmpFileHeaderSize + std::uint64_t{headerSize};
  std::uint64_t paletteEntries = 0;
  if (layout.bitCount <= 8) paletteEntries = coloursUsed != 0 ? coloursUsed : (std::uint64_t{1} << layout.bitCount);
  const std::uint64_t paletteSize = kBmpColourEntrySize * paletteEntries;
  const std::uint64_t pixelOffset = file.u32le(kBmpPixelOffsetAt);
  // Pixels that would start inside the headers or the colour table.
  if (pixelOffset < paletteOffset + paletteSize) return DecodeStatus::Corrupt;
  layout.stride = bmpStride(layout.width, layout.bitCount);
  layout.rows = file.span(pixelOffset, layout.stride * layout.height);
  if (!file.ok()) return DecodeStatus::Truncated;
  // Inside the file, since the rows after it are.
  layout.palette = file.span(paletteOffset, paletteSize);
  return DecodeStatus::Ok;
}

// Turns one stored row into pixels.
class RowReader {
 public:
  explicit RowReader(const StoredBitmap& layout) : bitCount_(layout.bitCount), pixels_(layout.width) {
    palette_.fill(0);
    // Indices past the table's end stay black.
    const ByteRows table(layout.palette, kBmpColourEntrySize);
    const std::uint64_t entries = std::min<std::uint64_t>(table.count(), palette_.size());
    for (std::uint64_t k = 0; k < entries; ++k) {
      const ByteSpan entry = table.row(k);  // blue, green, red, 0
      palette_[k] = pixelOf({entry[2], entry[1], entry[0]});
    }
  }

  // The row's pixels; empty when `stored` is too short for them.
  std::span<const Pixel> read(ByteSpan stored) {
    if (bitCount_ <= 8) {
      if (!unpackIndexedRow(stored, bitCount_, palette_, pixels_)) return {};
      return pixels_;
    }
    // 24 and 32 bits store blue, green, red; the fourth byte of a 32-bit
    // pixel is ignored.
    const std::size_t step = bitCount_ / 8;
    if (stored.size() < step * pixels_.size()) return {};
    for (std::size_t x = 0; x < pixels_.size(); ++x) {
      const ByteSpan bgr = stored.subspan(step * x, 3);
      pixels_[x] = pixelOf({bgr[2], bgr[1], bgr[0]});
    }
    return pixels_;
  }

 private:
  std::uint32_t bitCount_;
  IndexedPalette palette_;
  std::vector<Pixel> pixels_;
};

}  // namespace

DecodeStatus decodeBmp(ByteSpan bytes, RowSink& sink) {
  StoredBitmap layout;
  if (const DecodeStatus status = readLayout(bytes, layout); status != DecodeStatus::Ok) return status;
  if (!sink.begin(layout.width, layout.height)) return DecodeStatus::OverLimit;
  RowReader reader(layout);
  const ByteRows rows(layout.rows, layout.stride);
  for (std::uint32_t k = 0; k < layout.height; ++k) {
    const std::span<const Pixel> pixels = reader.read(rows.row(k));
    if (pixels.empty()) return DecodeStatus::Truncated;
    // Bottom-up files store the lowest row first; top-down files show upright.
    const std::uint32_t y = layout.topDown ? k : layout.height - 1 - k;
    sink.row(y, pixels);
  }
  return DecodeStatus::Ok;
}

}  // namespace moxilo
