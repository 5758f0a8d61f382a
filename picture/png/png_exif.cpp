#include "picture/png/png_exif.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "picture/exif/exif_orientation.h"
#include "picture/byte_reads.h"

namespace moxilo {
namespace {

constexpr std::uint64_t kSignatureSize = 8;
constexpr std::uint64_t kChunkHeaderSize = 8;  // length, type
constexpr std::uint64_t kCrcSize = 4;
// Chunk lengths are at most 2^31 - 1.
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFF;

bool isType(ByteSpan bytes, std::uint64_t at, std::string_view type) {
  return std::equal(type.begin(), type.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

}  // namespace

ByteSpan findPngExif(ByteSpan bytes) {
  std::uint64_t at = kSignatureSize;
  while (fits(bytes, at, kChunkHeaderSize)) {
    const std::uint32_t length = readU32be(bytes, static_cast<std::size_t>(at));
    if (length > kMaxChunkLength) return {};
    if (isType(bytes, at + 4, "IDAT") || isType(bytes, at + 4, "IEND")) return {};
    const std::uint64_t data = at + kChunkHeaderSize;
    if (isType(bytes, at + 4, "eXIf")) {
      const std::uint64_t held = std::min<std::uint64_t>(length, bytes.size() - data);
      return withoutExifPrefix(bytes.subspan(static_cast<std::size_t>(data), static_cast<std::size_t>(held)));
    }
    at = data + length + kCrcSize;
  }
  return {};
}

}  // namespace moxilo
