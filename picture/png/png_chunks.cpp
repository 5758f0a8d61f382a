#include "picture/png/png_chunks.h"

#include <algorithm>

namespace moxilo {
namespace {

constexpr std::uint64_t kLengthAndTypeSize = 8;
constexpr std::uint64_t kCrcSize = 4;

}  // namespace

std::optional<PngChunk> PngChunks::next() {
  if (!reader_.fitsAt(at_, kLengthAndTypeSize)) return std::nullopt;
  PngChunk chunk;
  chunk.start = at_;
  chunk.length = reader_.u32be(at_);
  if (chunk.length > kMaxPngChunkLength) return std::nullopt;
  const std::uint64_t typeAt = at_ + 4;
  const std::uint64_t held = std::min<std::uint64_t>(4 + std::uint64_t{chunk.length}, reader_.size() - typeAt);
  chunk.typeAndData = reader_.span(typeAt, held);
  const std::uint64_t crcAt = typeAt + 4 + chunk.length;
  if (reader_.fitsAt(crcAt, kCrcSize)) chunk.crc = reader_.u32be(crcAt);
  at_ = crcAt + kCrcSize;
  return chunk;
}

}  // namespace moxilo
