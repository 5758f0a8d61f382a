#include "picture/pcx_decoder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/rgb.h"
#include "picture/byte_reads.h"
#include "picture/indexed_row.h"
#include "picture/picture_limits.h"

namespace moxilo {
namespace {

constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kPaletteSize = 1 + 256 * 3;  // the 0x0C marker and 256 RGB triples
constexpr std::uint8_t kPaletteMarker = 0x0C;
// The header's fields.
constexpr std::size_t kManufacturerAt = 0;
constexpr std::size_t kEncodingAt = 2;
constexpr std::size_t kBitsPerPixelAt = 3;
constexpr std::size_t kWindowAt = 4;  // left, top, right, bottom
constexpr std::size_t kPlanesAt = 65;
constexpr std::size_t kBytesPerLineAt = 66;

// The run-length stream of scanline bytes. Runs are read as one continuous
// stream: a run that crosses the end of a scanline goes on in the next one,
// as netpbm and ImageMagick read such files. A run past the last scanline
// is cut off, so nothing is written past a row or the image.
class RunLengthReader {
 public:
  explicit RunLengthReader(ByteSpan data) : data_(data) {}

  // Fills the scanline; false when the data ends first.
  bool fill(std::span<std::uint8_t> line) {
    std::size_t filled = 0;
    while (filled < line.size()) {
      if (runLeft_ == 0) {
        if (at_ >= data_.size()) return false;
        const std::uint8_t b = data_[at_++];
        if ((b & 0xC0) == 0xC0) {
          if (at_ >= data_.size()) return false;
          runLeft_ = b & 0x3F;
          runValue_ = data_[at_++];
        } else {
          runLeft_ = 1;
          runValue_ = b;
        }
        continue;
      }
      const std::size_t n = std::min<std::size_t>(runLeft_, line.size() - filled);
      std::fill_n(line.begin() + static_cast<std::ptrdiff_t>(filled), n, runValue_);
      filled += n;
      runLeft_ -= static_cast<std::uint32_t>(n);
    }
    return true;
  }

 private:
  ByteSpan data_;
  std::size_t at_ = 0;
  std::uint32_t runLeft_ = 0;
  std::uint8_t runValue_ = 0;
};

}  // namespace

DecodeStatus decodePcx(ByteSpan bytes, RowSink& sink) {
  if (bytes.size() <= kHeaderSize) return DecodeStatus::Truncated;
  ByteReader header(bytes.first(kHeaderSize));
  const std::uint32_t bitsPerPixel = header.u8(kBitsPerPixelAt);
  const std::uint32_t planes = header.u8(kPlanesAt);
  if (header.u8(kManufacturerAt) != 0x0A || header.u8(kEncodingAt) != 1) return DecodeStatus::Unsupported;
  if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 8)) return DecodeStatus::Unsupported;
  const std::uint32_t left = header.u16le(kWindowAt);
  const std::uint32_t top = header.u16le(kWindowAt + 2);
  const std::uint32_t right = header.u16le(kWindowAt + 4);
  const std::uint32_t bottom = header.u16le(kWindowAt + 6);
  if (right < left || bottom < top) return DecodeStatus::Corrupt;
  const std::uint32_t width = right - left + 1;
  const std::uint32_t height = bottom - top + 1;
  if (!withinPictureLimits(width, height)) return DecodeStatus::OverLimit;
  const std::uint32_t bytesPerLine = header.u16le(kBytesPerLineAt);
  if (bytesPerLine < packedRowBytes(width, bitsPerPixel)) return DecodeStatus::Corrupt;

  IndexedPalette palette{};
  ByteSpan data = bytes.subspan(kHeaderSize);
  if (bitsPerPixel == 8) {
    if (data.size() < kPaletteSize) return DecodeStatus::Truncated;
    const ByteSpan table = data.last(kPaletteSize);
    if (table[0] != kPaletteMarker) return DecodeStatus::Corrupt;
    const ByteRows entries(table.subspan(1), 3);  // red, green, blue
    for (std::size_t k = 0; k < palette.size(); ++k) {
      const ByteSpan rgb = entries.row(k);
      palette[k] = pixelOf({rgb[0], rgb[1], rgb[2]});
    }
    data = data.first(data.size() - kPaletteSize);
  } else {
    // One bit per pixel: a set bit is white, a clear bit black; the header's
    // 16-colour palette plays no part.
    palette[1] = kWhite;
  }

  if (!sink.begin(width, height)) return DecodeStatus::OverLimit;
  RunLengthReader reader(data);
  std::vector<std::uint8_t> line(bytesPerLine);
  std::vector<Pixel> pixels(width);
  for (std::uint32_t y = 0; y < height; ++y) {
    if (!reader.fill(line)) return DecodeStatus::Truncated;
    if (!unpackIndexedRow(line, bitsPerPixel, palette, pixels)) return DecodeStatus::Corrupt;
    sink.row(y, pixels);
  }
  return DecodeStatus::Ok;
}

}  // namespace moxilo
