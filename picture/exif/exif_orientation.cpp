/*
 * Reads the orientation tag from the TIFF structure of an Exif block, and strips the "Exif\0\0"
 * mark that may come before it. readExifOrientation checks the 8-byte header (the byte-order mark,
 * then the magic 42 at offset 2). It then follows the offset at byte 4 to the first directory and
 * scans that directory's 12-byte entries through TiffReader, which fixes the byte order once for
 * every read. Each path that finds nothing usable returns AsStored.
 */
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

// Reads in the block's byte order, each read checked against the block.
class TiffReader {
 public:
  TiffReader(ByteSpan bytes, bool bigEndian) : reader_(bytes), bigEndian_(bigEndian) {}

  std::uint16_t u16(std::uint64_t at) { return bigEndian_ ? reader_.u16be(at) : reader_.u16le(at); }
  std::uint32_t u32(std::uint64_t at) { return bigEndian_ ? reader_.u32be(at) : reader_.u32le(at); }
  bool ok() const { return reader_.ok(); }

 private:
  ByteReader reader_;
  bool bigEndian_;
};

}  // namespace

Orientation readExifOrientation(ByteSpan tiff) {
  if (!fits(tiff, 0, kTiffHeaderSize)) return Orientation::AsStored;
  const bool bigEndian = holdsText(tiff, 0, "MM");
  if (!bigEndian && !holdsText(tiff, 0, "II")) return Orientation::AsStored;
  TiffReader reader(tiff, bigEndian);
  if (reader.u16(2) != kTiffMagic) return Orientation::AsStored;
  const std::uint32_t directory = reader.u32(4);
  const std::uint16_t count = reader.u16(directory);
  if (!reader.ok()) return Orientation::AsStored;
  // The directory's two-byte count was read in bounds, so `first` lies inside the block and the
  // subtraction below cannot wrap. For a 100-byte block with the directory at 8, at most (100 -
  // 10) / 12 = 7 entries are scanned, whatever the count claims.
  const std::uint64_t first = std::uint64_t{directory} + 2;
  const std::uint64_t entries = std::min<std::uint64_t>(count, (tiff.size() - first) / kEntrySize);
  for (std::uint64_t k = 0; k < entries; ++k) {
    const std::uint64_t at = first + k * kEntrySize;
    if (reader.u16(at) != kOrientationTag) continue;
    // The first orientation tag decides: a wrong type or count ends the search rather than looking
    // for another.
    if (reader.u16(at + 2) != kShortType || reader.u32(at + 4) != 1) return Orientation::AsStored;
    // A SHORT of count 1 lies in the first two bytes of the value field.
    const std::uint16_t value = reader.u16(at + 8);
    if (!reader.ok() || value < 1 || value > 8) return Orientation::AsStored;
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
