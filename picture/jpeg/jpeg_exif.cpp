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
  ByteReader file(bytes);
  std::uint64_t at = 2;  // after the start-of-image marker
  while (file.fitsAt(at, 2)) {
    if (file.u8(at) != kMarkerStart) return {};
    const std::uint8_t marker = file.u8(at + 1);
    if (marker == kMarkerStart) {  // a fill byte before the marker
      ++at;
      continue;
    }
    at += 2;
    if (marker == kStartOfScan || marker == kEndOfImage) return {};
    if (standsAlone(marker)) continue;
    // The length counts its own two bytes.
    const std::uint16_t length = file.u16be(at);
    if (!file.ok() || length < 2) return {};
    const ByteSpan segment = file.span(at + 2, std::min<std::uint64_t>(length - 2, file.size() - at - 2));
    if (marker == kApp1 && hasExifPrefix(segment)) return withoutExifPrefix(segment);
    at += length;
  }
  return {};
}

}  // namespace moxilo
