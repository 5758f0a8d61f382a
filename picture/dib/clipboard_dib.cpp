#include "picture/dib/clipboard_dib.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>

#include "base/rgb.h"
#include "picture/bmp_file_image.h"
#include "picture/bmp_layout.h"
#include "picture/byte_reads.h"
#include "picture/picture_limits.h"
#include "picture/pixel.h"
#include "picture/straight_alpha.h"

namespace moxilo {
namespace {

// The information headers a clipboard DIB may start with. A size between them
// is no header anybody writes: it would only make the place of the masks and
// the pixels a guess. The 64-byte OS/2 2.x header is refused too: Windows
// never puts one on the clipboard, and its compression numbers mean other
// things (3 is Huffman coding there, not colour masks), so it would be read
// wrongly rather than shown.
bool takenHeaderSize(std::uint32_t size) {
  return size == kBmpInfoHeaderSize || size == kBmpV2HeaderSize || size == kBmpV3HeaderSize ||
         size == kBmpV4HeaderSize || size == kBmpV5HeaderSize;
}

// A colour table is a leftover hint at 16 bits and more; the largest that
// means anything is the 8-bit one.
constexpr std::uint32_t kMaxColoursUsed = 256;

// One channel as a mask describes it: the bits from the lowest set bit up,
// scaled to 0..255. A zero mask gives 0.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t max = 0;  // mask >> shift

  static Channel of(std::uint32_t mask) {
    if (mask == 0) return {};
    const int shift = std::countr_zero(mask);
    return {mask, shift, mask >> shift};
  }

  std::uint8_t value(std::uint32_t pixel) const {
    if (max == 0) return 0;
    const std::uint64_t bits = (pixel & mask) >> shift;
    return static_cast<std::uint8_t>((bits * 255 + max / 2) / max);
  }
};

struct Format {
  std::int64_t width = 0;
  std::int64_t height = 0;  // rows, positive
  bool topDown = false;
  std::uint32_t bitCount = 0;
  bool useMasks = false;  // 16 and 32 bits; 24 bits are blue, green, red bytes
  Channel red, green, blue, alpha;
  ByteSpan rows;  // the stored rows, `stride` bytes each
  std::uint64_t stride = 0;
};

// The three colour masks of a BI_BITFIELDS DIB, and where the pixels (or the
// colour table) start. A 40-byte header is followed by the masks; larger
// headers hold them, but some programs still repeat them after a V5 header:
// told apart by the room the block has for them and by their being equal.
// Every mask is read from bytes the block has.
bool readBitfieldMasks(ByteReader& dib, std::uint32_t headerSize, std::uint64_t rowsSize, Format& format,
                       std::uint64_t& afterMasks) {
  afterMasks = headerSize;
  if (headerSize == kBmpInfoHeaderSize) {
    afterMasks = kBmpInfoHeaderSize + kBmpMasksSize;
  } else if (dib.fitsAt(headerSize, kBmpMasksSize + rowsSize)) {
    bool repeated = true;
    for (std::uint32_t k = 0; k < kBmpMasksSize; k += 4) {
      repeated = repeated && dib.u32le(headerSize + k) == dib.u32le(kBmpRedMaskAt + k);
    }
    if (repeated) afterMasks = headerSize + kBmpMasksSize;
  }
  format.red = Channel::of(dib.u32le(kBmpRedMaskAt));
  format.green = Channel::of(dib.u32le(kBmpGreenMaskAt));
  format.blue = Channel::of(dib.u32le(kBmpBlueMaskAt));
  return dib.ok();
}

std::optional<Format> readFormat(ByteSpan block) {
  ByteReader dib(block);
  const std::uint32_t headerSize = dib.u32le(kBmpHeaderSizeAt);
  if (!takenHeaderSize(headerSize) || !dib.fitsAt(0, headerSize)) return std::nullopt;
  Format format;
  format.width = dib.i32le(kBmpWidthAt);
  // Widened before the sign is taken, so that -2^31 stays a number.
  const std::int64_t height = dib.i32le(kBmpHeightAt);
  format.topDown = height < 0;
  format.height = format.topDown ? -height : height;
  format.bitCount = dib.u16le(kBmpBitCountAt);
  const std::uint32_t compression = dib.u32le(kBmpCompressionAt);
  const std::uint32_t coloursUsed = dib.u32le(kBmpColoursUsedAt);

  if (format.width <= 0 || format.height <= 0 || format.width > kMaxPictureSide ||
      format.height > kMaxPictureSide ||
      static_cast<std::uint64_t>(format.width) * static_cast<std::uint64_t>(format.height) > kMaxCanvasPixels) {
    return std::nullopt;
  }
  if (format.bitCount != 16 && format.bitCount != 24 && format.bitCount != 32) return std::nullopt;
  if (compression != kBmpCompressionRgb && !(compression == kBmpCompressionBitfields && format.bitCount != 24)) {
    return std::nullopt;
  }
  if (coloursUsed > kMaxColoursUsed) return std::nullopt;

  format.stride = bmpStride(static_cast<std::uint64_t>(format.width), format.bitCount);
  const std::uint64_t rowsSize = format.stride * static_cast<std::uint64_t>(format.height);

  std::uint64_t afterMasks = headerSize;
  format.useMasks = format.bitCount != 24;
  if (compression == kBmpCompressionBitfields) {
    if (!readBitfieldMasks(dib, headerSize, rowsSize, format, afterMasks)) return std::nullopt;
  } else if (format.bitCount == 16) {
    format.red = Channel::of(0x7C00);  // 5 bits a channel
    format.green = Channel::of(0x03E0);
    format.blue = Channel::of(0x001F);
  } else if (format.bitCount == 32) {
    format.red = Channel::of(0x00FF0000);
    format.green = Channel::of(0x0000FF00);
    format.blue = Channel::of(0x000000FF);
  }
  // Only a header that holds an alpha mask gives one.
  if (format.bitCount == 32 && headerSize >= kBmpV3HeaderSize) format.alpha = Channel::of(dib.u32le(kBmpAlphaMaskAt));

  format.rows = dib.span(afterMasks + std::uint64_t{coloursUsed} * kBmpColourEntrySize, rowsSize);
  if (!dib.ok()) return std::nullopt;
  return format;
}

// The `x`th pixel of a stored row, its bytes little-endian: 24 bits are blue,
// green, red, so 0x00RRGGBB already. `row` holds the row's pixels.
std::uint32_t pixelAt(ByteSpan row, std::size_t x, std::uint32_t bitCount) {
  const std::size_t size = bitCount / 8;
  const ByteSpan bytes = row.subspan(x * size, size);
  std::uint32_t value = 0;
  for (std::size_t k = size; k-- > 0;) value = (value << 8) | bytes[k];
  return value;
}

// Whether any pixel has alpha above 0. Programs that write no alpha leave it
// 0 everywhere, and synthesized V5 headers still give the mask: such a
// picture is opaque, not wholly transparent.
bool anyAlpha(const Format& format, const ByteRows& rows) {
  const auto width = static_cast<std::size_t>(format.width);
  for (std::int64_t y = 0; y < format.height; ++y) {
    const ByteSpan row = rows.row(static_cast<std::uint64_t>(y));
    if (row.size() < packedRowBytes(width, format.bitCount)) return false;
    for (std::size_t x = 0; x < width; ++x) {
      if (format.alpha.value(pixelAt(row, x, format.bitCount)) != 0) return true;
    }
  }
  return false;
}

// The colours of one stored row; false when `stored` is too short for them.
bool readRow(const Format& format, ByteSpan stored, bool blend, std::span<Pixel> out) {
  if (stored.size() < packedRowBytes(out.size(), format.bitCount)) return false;
  for (std::size_t x = 0; x < out.size(); ++x) {
    const std::uint32_t pixel = pixelAt(stored, x, format.bitCount);
    if (!format.useMasks) {
      out[x] = pixel;
      continue;
    }
    const Rgb rgb{format.red.value(pixel), format.green.value(pixel), format.blue.value(pixel)};
    out[x] = blend ? blendOverWhite(rgb.red, rgb.green, rgb.blue, format.alpha.value(pixel)) : pixelOf(rgb);
  }
  return true;
}

}  // namespace

std::optional<ByteBuffer> bmpFileOfDib(ByteSpan dib) {
  const std::optional<Format> found = readFormat(dib);
  if (!found) return std::nullopt;
  const Format& format = *found;
  const ByteRows rows(format.rows, format.stride);
  const bool blend = format.alpha.max != 0 && anyAlpha(format, rows);
  // Stored rows run bottom-up unless the height was negative.
  const auto height = static_cast<std::uint64_t>(format.height);
  bool whole = true;
  std::optional<ByteBuffer> file =
      encodeBmp({static_cast<int>(format.width), static_cast<int>(format.height)},
                [&](std::uint32_t y, std::span<Pixel> out) {
                  const ByteSpan stored = rows.row(format.topDown ? y : height - 1 - y);
                  whole = whole && readRow(format, stored, blend, out);
                });
  if (!whole) return std::nullopt;
  return file;
}

}  // namespace moxilo
