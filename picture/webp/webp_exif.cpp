#include "picture/webp/webp_exif.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "picture/exif/exif_orientation.h"
#include "picture/byte_reads.h"

namespace moxilo {
namespace {

constexpr std::uint64_t kRiffHeaderSize = 12;  // "RIFF", size, "WEBP"
constexpr std::uint64_t kChunkHeaderSize = 8;  // type, size

bool isType(ByteSpan bytes, std::uint64_t at, std::string_view type) {
  return std::equal(type.begin(), type.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

}  // namespace

ByteSpan findWebpExif(ByteSpan bytes) {
  if (!fits(bytes, 0, kRiffHeaderSize + kChunkHeaderSize) || !isType(bytes, 0, "RIFF") ||
      !isType(bytes, 8, "WEBP") || !isType(bytes, kRiffHeaderSize, "VP8X")) {
    return {};
  }
  // The RIFF size counts from after itself.
  const std::uint64_t riffEnd = 8 + std::uint64_t{readU32le(bytes, 4)};
  const ByteSpan riff = bytes.first(static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), riffEnd)));
  std::uint64_t at = kRiffHeaderSize;
  while (fits(riff, at, kChunkHeaderSize)) {
    const std::uint32_t size = readU32le(riff, at + 4);
    const std::uint64_t data = at + kChunkHeaderSize;
    if (isType(riff, at, "EXIF")) {
      const std::uint64_t held = std::min<std::uint64_t>(size, riff.size() - data);
      return withoutExifPrefix(riff.subspan(static_cast<std::size_t>(data), static_cast<std::size_t>(held)));
    }
    // Chunks of odd size are padded to an even one.
    at = data + size + (size & 1);
  }
  return {};
}

}  // namespace moxilo
