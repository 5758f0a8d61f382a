#include "picture/exif/exif_orientation.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "picture/byte_reads.h"

namespace moxilo {
namespace {

constexpr std::uint16_t kTiffMagic = 42;
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;
constexpr std::size_t kTiffHeaderSize = 8;
constexpr std::size_t kEntrySize = 12;
constexpr std::uint8_t kExifPrefix[] = {'E', 'x', 'i', 'f', 0, 0};

// Reads in the block's byte order; the caller checks the range first.
struct TiffReader {
  ByteSpan bytes;
  bool bigEndian = false;

  std::uint16_t u16(std::size_t at) const {
    return bigEndian ? readU16be(bytes, at) : readU16le(bytes, at);
  }
  std::uint32_t u32(std::size_t at) const {
    return bigEndian ? readU32be(bytes, at) : readU32le(bytes, at);
  }
};

}  // namespace

Orientation readExifOrientation(ByteSpan tiff) {
  if (!fits(tiff, 0, kTiffHeaderSize)) return Orientation::AsStored;
  TiffReader reader{tiff};
  if (tiff[0] == 'M' && tiff[1] == 'M') {
    reader.bigEndian = true;
  } else if (tiff[0] != 'I' || tiff[1] != 'I') {
    return Orientation::AsStored;
  }
  if (reader.u16(2) != kTiffMagic) return Orientation::AsStored;
  const std::uint32_t directory = reader.u32(4);
  if (!fits(tiff, directory, 2)) return Orientation::AsStored;
  const std::size_t first = std::size_t{directory} + 2;
  const std::size_t entries = std::min<std::size_t>(reader.u16(directory), (tiff.size() - first) / kEntrySize);
  for (std::size_t k = 0; k < entries; ++k) {
    const std::size_t at = first + k * kEntrySize;
    if (reader.u16(at) != kOrientationTag) continue;
    if (reader.u16(at + 2) != kShortType || reader.u32(at + 4) != 1) return Orientation::AsStored;
    // A SHORT of count 1 lies in the first two bytes of the value field.
    const std::uint16_t value = reader.u16(at + 8);
    if (value < 1 || value > 8) return Orientation::AsStored;
    return static_cast<Orientation>(value);
  }
  return Orientation::AsStored;
}

bool hasExifPrefix(ByteSpan block) {
  return block.size() >= sizeof kExifPrefix &&
         std::equal(std::begin(kExifPrefix), std::end(kExifPrefix), block.begin());
}

ByteSpan withoutExifPrefix(ByteSpan block) {
  return hasExifPrefix(block) ? block.subspan(sizeof kExifPrefix) : block;
}

}  // namespace moxilo
