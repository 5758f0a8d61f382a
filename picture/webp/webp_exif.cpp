#include "picture/webp/webp_exif.h"

#include <algorithm>
#include <cstdint>

#include "picture/exif/exif_orientation.h"
#include "picture/byte_reads.h"

namespace moxilo {
namespace {

constexpr std::uint64_t kRiffHeaderSize = 12;  // "RIFF", size, "WEBP"
constexpr std::uint64_t kChunkHeaderSize = 8;  // type, size

}  // namespace

ByteSpan findWebpExif(ByteSpan bytes) {
  ByteReader file(bytes);
  if (!file.holds(0, "RIFF") || !file.holds(8, "WEBP") || !file.holds(kRiffHeaderSize, "VP8X")) return {};
  // The RIFF size counts from after itself.
  const std::uint64_t riffEnd = 8 + std::uint64_t{file.u32le(4)};
  ByteReader riff(bytes.first(static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), riffEnd))));
  std::uint64_t at = kRiffHeaderSize;
  while (riff.fitsAt(at, kChunkHeaderSize)) {
    const std::uint32_t size = riff.u32le(at + 4);
    const std::uint64_t data = at + kChunkHeaderSize;
    if (riff.holds(at, "EXIF")) {
      return withoutExifPrefix(riff.span(data, std::min<std::uint64_t>(size, riff.size() - data)));
    }
    // Chunks of odd size are padded to an even one.
    at = data + size + (size & 1);
  }
  return {};
}

}  // namespace moxilo
