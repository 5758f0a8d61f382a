#include "picture/dib/clipboard_dib.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>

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

std::uint32_t pixelAt(ByteReader& row, std::uint64_t x, std::uint32_t bitCount) {
  return bitCount == 16 ? row.u16le(x * 2) : row.u32le(x * 4);
}

// The `y`th stored row.
ByteSpan storedRow(const Format& format, std::int64_t y) {
  return format.rows.subspan(static_cast<std::size_t>(format.stride * static_cast<std::uint64_t>(y)),
                             static_cast<std::size_t>(format.stride));
}

// Whether any pixel has alpha above 0. Programs that write no alpha leave it
// 0 everywhere, and synthesized V5 headers still give the mask: such a
// picture is opaque, not wholly transparent.
bool anyAlpha(const Format& format) {
  for (std::int64_t y = 0; y < format.height; ++y) {
    ByteReader row(storedRow(format, y));
    for (std::int64_t x = 0; x < format.width; ++x) {
      if (format.alpha.value(pixelAt(row, static_cast<std::uint64_t>(x), format.bitCount)) != 0) return true;
    }
  }
  return false;
}

}  // namespace

std::optional<ByteBuffer> bmpFileOfDib(ByteSpan dib) {
  const std::optional<Format> found = readFormat(dib);
  if (!found) return std::nullopt;
  const Format& format = *found;
  // Within the canvas limit every size fits the file's 32-bit fields.
  const std::optional<BmpFileSizes> sizes = bmpFileSizes(format.width, format.height);
  if (!sizes) return std::nullopt;

  ByteBuffer file(sizes->fileSize);
  const BmpFileHeader fileHeader = bmpFileHeader(kBmpInfoHeaderSize + sizes->imageSize);
  const BmpInfoHeader infoHeader = bmpInfoHeader(static_cast<std::int32_t>(format.width),
                                                 static_cast<std::int32_t>(format.height), sizes->imageSize);
  const auto afterFileHeader = std::copy(fileHeader.begin(), fileHeader.end(), file.begin());
  std::copy(infoHeader.begin(), infoHeader.end(), afterFileHeader);

  const bool blend = format.alpha.max != 0 && anyAlpha(format);
  const std::span<std::uint8_t> outRows = std::span<std::uint8_t>(file).subspan(kBmpPixelOffset);
  for (std::int64_t y = 0; y < format.height; ++y) {
    // Stored rows run bottom-up unless the height was negative; the file's do.
    const ByteSpan stored = storedRow(format, format.topDown ? format.height - 1 - y : y);
    const std::span<std::uint8_t> outRow =
        outRows.subspan(static_cast<std::size_t>(sizes->stride * static_cast<std::uint64_t>(y)), sizes->stride);
    if (!format.useMasks) {
      // Blue, green, red bytes already, as the file stores them.
      const ByteSpan pixels = stored.first(static_cast<std::size_t>(format.width * 3));
      std::copy(pixels.begin(), pixels.end(), outRow.begin());
      continue;
    }
    ByteReader row(stored);
    for (std::int64_t x = 0; x < format.width; ++x) {
      const std::span<std::uint8_t> out = outRow.subspan(static_cast<std::size_t>(x * 3), 3);
      const std::uint32_t pixel = pixelAt(row, static_cast<std::uint64_t>(x), format.bitCount);
      out[0] = format.blue.value(pixel);
      out[1] = format.green.value(pixel);
      out[2] = format.red.value(pixel);
      if (blend) {
        const std::uint8_t alpha = format.alpha.value(pixel);
        for (std::uint8_t& c : out) c = static_cast<std::uint8_t>(blendChannel(c, kWhiteChannel, alpha));
      }
    }
  }
  return file;
}

}  // namespace moxilo
