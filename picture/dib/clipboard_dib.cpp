#include "picture/dib/clipboard_dib.h"

#include <bit>
#include <cstdint>
#include <limits>

#include "picture/byte_reads.h"
#include "picture/picture_limits.h"
#include "picture/straight_alpha.h"

namespace moxilo {
namespace {

constexpr std::uint32_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER
constexpr std::uint32_t kV4HeaderSize = 108;   // the first with an alpha mask
constexpr std::uint32_t kV5HeaderSize = 124;
// Larger headers are no kind anybody writes; they would only make the
// pixel offset a guess.
constexpr std::uint32_t kMaxHeaderSize = kV5HeaderSize;
constexpr std::uint32_t kMasksSize = 12;  // red, green and blue masks, 4 bytes each

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;

// A colour table is a leftover hint at 16 bits and more; the largest that
// means anything is the 8-bit one.
constexpr std::uint32_t kMaxColoursUsed = 256;

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kOutPixelOffset = kFileHeaderSize + kInfoHeaderSize;

constexpr std::uint8_t kWhite = 255;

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
  std::uint64_t pixelOffset = 0;
  std::uint64_t stride = 0;
};

std::uint32_t maskAt(ByteSpan dib, std::uint64_t at) {
  return readU32le(dib, static_cast<std::size_t>(at));
}

// The three colour masks of a BI_BITFIELDS DIB, and where the pixels (or the
// colour table) start. A 40-byte header is followed by the masks; larger
// headers hold them, but some programs still repeat them after a V5 header:
// told apart by the room the block has for them and by their being equal.
bool readBitfieldMasks(ByteSpan dib, std::uint32_t headerSize, std::uint64_t rowsSize, Format& format,
                       std::uint64_t& afterMasks) {
  afterMasks = headerSize;
  if (headerSize == kInfoHeaderSize) {
    if (!fits(dib, kInfoHeaderSize, kMasksSize)) return false;
    afterMasks = kInfoHeaderSize + kMasksSize;
  } else if (fits(dib, headerSize, kMasksSize + rowsSize)) {
    bool repeated = true;
    for (std::uint32_t i = 0; i < kMasksSize; i += 4) {
      repeated = repeated && maskAt(dib, headerSize + i) == maskAt(dib, kInfoHeaderSize + i);
    }
    if (repeated) afterMasks = headerSize + kMasksSize;
  }
  format.red = Channel::of(maskAt(dib, kInfoHeaderSize));
  format.green = Channel::of(maskAt(dib, kInfoHeaderSize + 4));
  format.blue = Channel::of(maskAt(dib, kInfoHeaderSize + 8));
  return true;
}

std::optional<Format> readFormat(ByteSpan dib) {
  if (!fits(dib, 0, kInfoHeaderSize)) return std::nullopt;
  const std::uint32_t headerSize = readU32le(dib, 0);
  if (headerSize < kInfoHeaderSize || headerSize > kMaxHeaderSize || !fits(dib, 0, headerSize)) {
    return std::nullopt;
  }
  Format format;
  format.width = readI32le(dib, 4);
  // Widened before the sign is taken, so that -2^31 stays a number.
  const std::int64_t height = readI32le(dib, 8);
  format.topDown = height < 0;
  format.height = format.topDown ? -height : height;
  format.bitCount = readU16le(dib, 14);
  const std::uint32_t compression = readU32le(dib, 16);
  const std::uint32_t coloursUsed = readU32le(dib, 32);

  if (format.width <= 0 || format.height <= 0 || format.width > kMaxPictureSide ||
      format.height > kMaxPictureSide ||
      static_cast<std::uint64_t>(format.width) * static_cast<std::uint64_t>(format.height) > kMaxCanvasPixels) {
    return std::nullopt;
  }
  if (format.bitCount != 16 && format.bitCount != 24 && format.bitCount != 32) return std::nullopt;
  if (compression != kBiRgb && !(compression == kBiBitfields && format.bitCount != 24)) return std::nullopt;
  if (coloursUsed > kMaxColoursUsed) return std::nullopt;

  format.stride = ((static_cast<std::uint64_t>(format.width) * format.bitCount + 31) / 32) * 4;
  const std::uint64_t rowsSize = format.stride * static_cast<std::uint64_t>(format.height);

  std::uint64_t afterMasks = headerSize;
  format.useMasks = format.bitCount != 24;
  if (compression == kBiBitfields) {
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
  if (format.bitCount == 32 && headerSize >= kV4HeaderSize) format.alpha = Channel::of(readU32le(dib, 52));

  format.pixelOffset = afterMasks + std::uint64_t{coloursUsed} * 4;
  if (!fits(dib, format.pixelOffset, rowsSize)) return std::nullopt;
  return format;
}

std::uint32_t pixelAt(ByteSpan row, std::uint64_t x, std::uint32_t bitCount) {
  if (bitCount == 16) return readU16le(row, static_cast<std::size_t>(x * 2));
  return readU32le(row, static_cast<std::size_t>(x * 4));
}

ByteSpan storedRow(ByteSpan dib, const Format& format, std::int64_t y) {
  return dib.subspan(static_cast<std::size_t>(format.pixelOffset + format.stride * static_cast<std::uint64_t>(y)),
                     static_cast<std::size_t>(format.stride));
}

// Whether any pixel has alpha above 0. Programs that write no alpha leave it
// 0 everywhere, and synthesized V5 headers still give the mask: such a
// picture is opaque, not wholly transparent.
bool anyAlpha(ByteSpan dib, const Format& format) {
  for (std::int64_t y = 0; y < format.height; ++y) {
    const ByteSpan row = storedRow(dib, format, y);
    for (std::int64_t x = 0; x < format.width; ++x) {
      if (format.alpha.value(pixelAt(row, static_cast<std::uint64_t>(x), format.bitCount)) != 0) return true;
    }
  }
  return false;
}

// Writes `value` into `bytes` at `at`, `count` bytes little-endian.
void putLe(ByteBuffer& bytes, std::size_t at, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::optional<ByteBuffer> bmpFileOfDib(ByteSpan dib) {
  const std::optional<Format> found = readFormat(dib);
  if (!found) return std::nullopt;
  const Format& format = *found;

  // Within the canvas limit every size below fits in 32 bits.
  const std::uint64_t outStride = ((static_cast<std::uint64_t>(format.width) * 24 + 31) / 32) * 4;
  const std::uint64_t outRows = outStride * static_cast<std::uint64_t>(format.height);
  const std::uint64_t fileSize = kOutPixelOffset + outRows;
  if (fileSize > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;

  ByteBuffer file(static_cast<std::size_t>(fileSize));
  file[0] = 'B';
  file[1] = 'M';
  putLe(file, 2, static_cast<std::uint32_t>(fileSize), 4);
  putLe(file, 10, kOutPixelOffset, 4);
  putLe(file, 14, kInfoHeaderSize, 4);
  putLe(file, 18, static_cast<std::uint32_t>(format.width), 4);
  putLe(file, 22, static_cast<std::uint32_t>(format.height), 4);
  putLe(file, 26, 1, 2);   // planes
  putLe(file, 28, 24, 2);  // bits per pixel
  putLe(file, 34, static_cast<std::uint32_t>(outRows), 4);

  const bool blend = format.alpha.max != 0 && anyAlpha(dib, format);
  for (std::int64_t y = 0; y < format.height; ++y) {
    // Stored rows run bottom-up unless the height was negative; the file's do.
    const ByteSpan row = storedRow(dib, format, format.topDown ? format.height - 1 - y : y);
    std::uint8_t* out = file.data() + kOutPixelOffset + outStride * static_cast<std::uint64_t>(y);
    for (std::int64_t x = 0; x < format.width; ++x, out += 3) {
      if (!format.useMasks) {
        out[0] = row[static_cast<std::size_t>(x * 3)];
        out[1] = row[static_cast<std::size_t>(x * 3 + 1)];
        out[2] = row[static_cast<std::size_t>(x * 3 + 2)];
        continue;
      }
      const std::uint32_t pixel = pixelAt(row, static_cast<std::uint64_t>(x), format.bitCount);
      out[0] = format.blue.value(pixel);
      out[1] = format.green.value(pixel);
      out[2] = format.red.value(pixel);
      if (blend) {
        const std::uint8_t alpha = format.alpha.value(pixel);
        for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(blendChannel(out[c], kWhite, alpha));
      }
    }
  }
  return file;
}

}  // namespace moxilo
