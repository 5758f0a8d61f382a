#include "picture/jpeg/jpeg_exif.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "picture/exif/exif_orientation.h"
#include "picture/byte_reads.h"

namespace moxilo {
namespace {

constexpr std::uint8_t kMarkerStart = 0xFF;
constexpr std::uint8_t kApp1 = 0xE1;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kEndOfImage = 0xD9;

// Markers that stand alone, without a length: TEM and the restarts.
bool standsAlone(std::uint8_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

}  // namespace

ByteSpan findJpegExif(ByteSpan bytes) {
  std::size_t at = 2;  // after the start-of-image marker
  while (fits(bytes, at, 2)) {
    if (bytes[at] != kMarkerStart) return {};
    const std::uint8_t marker = bytes[at + 1];
    if (marker == kMarkerStart) {  // a fill byte before the marker
      ++at;
      continue;
    }
    at += 2;
    if (marker == kStartOfScan || marker == kEndOfImage) return {};
    if (standsAlone(marker)) continue;
    if (!fits(bytes, at, 2)) return {};
    // The length counts its own two bytes.
    const std::size_t length = readU16be(bytes, at);
    if (length < 2) return {};
    const ByteSpan segment = bytes.subspan(at + 2, std::min(length - 2, bytes.size() - at - 2));
    if (marker == kApp1 && hasExifPrefix(segment)) return withoutExifPrefix(segment);
    at += length;
  }
  return {};
}

}  // namespace moxilo
