/*
 * Both lookups find the kind's table entry and call its function only if one is present. A
 * process-wide atomic counts decoder passes.
 */
#include "picture/decode_still.h"

#include <atomic>

namespace moxilo {
namespace {

// Relaxed ordering is enough because only the counter itself is read or added to.
std::atomic<std::uint64_t> passes{0};

}  // namespace

StillDecode decodeStill(ByteSpan bytes, PictureKind kind, RowSink& sink, const DecodeRequest& request) {
  const PictureKindEntry& entry = kindEntry(kind);
  if (!entry.decodeStill) return {DecodeStatus::Unsupported};
  countStillDecoderPass();
  StillDecode result = entry.decodeStill(bytes, sink, request);
  // Checked after the decoder returns, so cancellation overrides any status, even Ok, and drops
  // what was kept.
  if (request.cancelled()) result = {DecodeStatus::Cancelled};
  return result;
}

std::optional<Size> storedPictureSize(ByteSpan bytes, PictureKind kind) {
  const PictureKindEntry& entry = kindEntry(kind);
  return entry.storedSize ? entry.storedSize(bytes) : std::nullopt;
}

std::uint64_t stillDecoderPasses() { return passes.load(std::memory_order_relaxed); }

void countStillDecoderPass() { passes.fetch_add(1, std::memory_order_relaxed); }

}  // namespace moxilo
