/*
 * Walks a PNG's chunks after the signature, one per next() call: the length, then the type and as
 * much data as the bytes reach, and the CRC only when all four of its bytes are held.
 */
#include "picture/png/png_chunks.h"

#include <algorithm>

namespace moxilo {
namespace {

constexpr std::uint64_t kLengthAndTypeSize = 8;
constexpr std::uint64_t kCrcSize = 4;

}  // namespace

std::optional<PngChunk> PngChunks::next() {
  if (!reader_.fitsAt(at_, kLengthAndTypeSize)) return std::nullopt;
  const std::uint64_t start = at_;
  const std::uint32_t length = reader_.u32be(start);
  if (length > kMaxPngChunkLength) return std::nullopt;
  const std::uint64_t typeAt = start + 4;
  // At least the type, which the check above found held.
  const std::uint64_t held = std::min<std::uint64_t>(4 + std::uint64_t{length}, reader_.size() - typeAt);
  const ByteSpan typeAndData = reader_.span(typeAt, held);
  // An IHDR of length 13 at offset 8 has its type at 12 and its CRC at 12 + 4 + 13 = 29, and the
  // walk goes on at 33.
  const std::uint64_t crcAt = typeAt + 4 + length;
  std::optional<std::uint32_t> crc;
  if (reader_.fitsAt(crcAt, kCrcSize)) crc = reader_.u32be(crcAt);
  at_ = crcAt + kCrcSize;
  return PngChunk(start, typeAndData, crc);
}

}  // namespace moxilo
