#pragma once
// The chunks of a PNG file, one after another from the signature on: each
// chunk's length, type, data and CRC, read only where the bytes hold them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/byte_buffer.h"
#include "picture/byte_reads.h"

namespace moxilo {

inline constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

// Chunk lengths are at most 2^31 - 1, the PNG standard's limit.
inline constexpr std::uint32_t kMaxPngChunkLength = 0x7FFFFFFF;

// One chunk as the walk found it. Only the walk makes one, so its type is
// always held: the fields are read, never built.
class PngChunk {
 public:
  const std::uint64_t start;  // of its length field, from the file's start
  // The type and as much of the data as the bytes hold, the bytes the CRC
  // covers.
  const ByteSpan typeAndData;
  const std::optional<std::uint32_t> crc;  // only when the whole chunk is held

  ByteSpan data() const { return typeAndData.subspan(kTypeSize); }
  bool is(std::string_view type) const { return holdsText(typeAndData, 0, type); }
  // Critical chunks have an upper-case first letter.
  bool critical() const { return (typeAndData[0] & 0x20) == 0; }

 private:
  friend class PngChunks;
  static constexpr std::size_t kTypeSize = 4;

  PngChunk(std::uint64_t chunkStart, ByteSpan chunkTypeAndData, std::optional<std::uint32_t> chunkCrc)
      : start(chunkStart), typeAndData(chunkTypeAndData), crc(chunkCrc) {}
};

class PngChunks {
 public:
  explicit PngChunks(ByteSpan bytes) : reader_(bytes) {}

  // The next chunk; nullopt where the bytes end before a chunk's length and
  // type, or a length is past the standard's limit.
  std::optional<PngChunk> next();

 private:
  ByteReader reader_;
  std::uint64_t at_ = kPngSignature.size();
};

}  // namespace moxilo
