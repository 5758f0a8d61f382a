/*
 * Parses an ICO or CUR directory, picks one entry and reads just enough of that entry's image to
 * size it. chooseIconEntry checks the six-byte header and that every sixteen-byte entry lies
 * within the bytes. readIconImage reruns that choice, takes the entry's size and offset, and hands
 * the image to the PNG or the bitmap reader according to its signature. Only on success is the
 * image span stored in the icon, and it points into the caller's bytes.
 */
#include "picture/icon_directory.h"

#include "picture/bmp_layout.h"
#include "picture/byte_reads.h"
#include "picture/picture_limits.h"
#include "picture/png/png_chunks.h"

namespace moxilo {
namespace {

constexpr std::size_t kDirectoryHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;
// An entry's fields, from the entry's start.
constexpr std::size_t kEntryWidthAt = 0;
constexpr std::size_t kEntryColourCountAt = 2;
constexpr std::size_t kEntryImageSizeAt = 8;
constexpr std::size_t kEntryImageOffsetAt = 12;
// The IHDR chunk's fields, from its data's start.
constexpr std::size_t kIhdrWidthAt = 0;
constexpr std::size_t kIhdrHeightAt = 4;

// A PNG-compressed entry (as Vista-era icons hold) is sized by its IHDR: the
// full height, no mask to halve away, 32 bits per pixel.
DecodeStatus readPngImage(ByteSpan bytes, IconImage& icon) {
  // The first chunk is the header.
  const std::optional<PngChunk> first = PngChunks(bytes).next();
  // No whole first chunk in the bytes.
  if (!first) return DecodeStatus::Truncated;
  if (!first->is("IHDR")) return DecodeStatus::Corrupt;
  ByteReader header(first->data());
  const std::uint32_t width = header.u32be(kIhdrWidthAt);
  const std::uint32_t height = header.u32be(kIhdrHeightAt);
  // IHDR data shorter than eight bytes leaves the reader failed.
  if (!header.ok()) return DecodeStatus::Truncated;
  if (!withinPictureLimits(width, height)) return DecodeStatus::OverLimit;
  icon.width = static_cast<int>(width);
  icon.height = static_cast<int>(height);
  icon.bitCount = 32;
  return DecodeStatus::Ok;
}

DecodeStatus readBitmapImage(ByteSpan bytes, IconImage& icon) {
  if (!fits(bytes, 0, kBmpInfoHeaderSize)) return DecodeStatus::Truncated;
  ByteReader image(bytes);
  if (image.u32le(kBmpHeaderSizeAt) < kBmpInfoHeaderSize) return DecodeStatus::Unsupported;
  const std::int32_t width = image.i32le(kBmpWidthAt);
  // The header's height counts the colour image and the mask together.
  const std::int32_t height = image.i32le(kBmpHeightAt) / 2;
  if (width <= 0 || height <= 0) return DecodeStatus::Corrupt;
  if (!withinPictureLimits(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height))) {
    return DecodeStatus::OverLimit;
  }
  icon.width = width;
  icon.height = height;
  icon.bitCount = image.u16le(kBmpBitCountAt);
  return DecodeStatus::Ok;
}

}  // namespace

DecodeStatus chooseIconEntry(ByteSpan bytes, std::uint32_t& index) {
  ByteReader file(bytes);
  const std::uint16_t reserved = file.u16le(0);
  const std::uint16_t type = file.u16le(2);
  // Widened to 32 bits so that count times 16 cannot overflow in the check below; once all entries
  // are checked there, the loop reads them without further checks.
  const std::uint32_t count = file.u16le(4);
  if (!file.ok()) return DecodeStatus::Truncated;
  // Type 1 is an icon and 2 a cursor; an empty directory leaves nothing to choose.
  if (reserved != 0 || (type != 1 && type != 2) || count == 0) return DecodeStatus::Unsupported;
  if (!file.fitsAt(kDirectoryHeaderSize, std::uint64_t{count} * kEntrySize)) return DecodeStatus::Truncated;
  // The last entry stands when none matches.
  index = count - 1;
  for (std::uint32_t k = 0; k < count; ++k) {
    const std::size_t entry = kDirectoryHeaderSize + k * kEntrySize;
    if (file.u8(entry + kEntryWidthAt) == 32 && file.u8(entry + kEntryColourCountAt) >= 16) {
      index = k;
      break;
    }
  }
  return DecodeStatus::Ok;
}

DecodeStatus readIconImage(ByteSpan bytes, IconImage& icon) {
  std::uint32_t index = 0;
  // Rerunning the choice repeats its checks, so the entry read below is known to lie within the
  // bytes.
  if (const DecodeStatus status = chooseIconEntry(bytes, index); status != DecodeStatus::Ok) return status;
  ByteReader file(bytes);
  const std::size_t entry = kDirectoryHeaderSize + index * kEntrySize;
  const std::uint32_t size = file.u32le(entry + kEntryImageSizeAt);
  const std::uint32_t offset = file.u32le(entry + kEntryImageOffsetAt);
  // An entry pointing outside the file gives nothing.
  const ByteSpan image = file.span(offset, size);
  if (!file.ok()) return DecodeStatus::Truncated;
  const DecodeStatus status =
      holdsText(image, 0, kPngSignature) ? readPngImage(image, icon) : readBitmapImage(image, icon);
  if (status != DecodeStatus::Ok) return status;
  icon.resource = image;
  return DecodeStatus::Ok;
}

}  // namespace moxilo
