#pragma once
// What a still decode is asked for, beside the sink that takes its pixels,
// and what it gives back beside them. Platform-free.
#include <atomic>
#include <cstdint>
#include <memory>

#include "picture/decode_status.h"
#include "picture/kept_for_parts.h"
#include "picture/pixel.h"

namespace moxilo {

// Rows and columns of a picture, in its pixels.
struct NeededPart {
  std::uint32_t left = 0;
  std::uint32_t top = 0;
  std::uint32_t width = UINT32_MAX;
  std::uint32_t height = UINT32_MAX;
};

struct DecodeRequest {
  // With a box, the sink may get a smaller picture that still holds enough
  // detail to be scaled to the box (a JPEG scaled while it is decoded);
  // without one it gets the picture at full size.
  Size box;
  // The part wanted, in pixels of the picture at full size (the zoomed view
  // of a rectangle needs only that). A decoder whose library can leave out
  // rows and columns may hand over only rows that cover it (as pieces of
  // whole rows) and stop after its last row. The whole picture by default.
  NeededPart part;
  // Once set, a decoder that reads rows one by one stops where it stands;
  // the decode is then Cancelled whatever it got to.
  const std::atomic<bool>* cancel = nullptr;

  bool cancelled() const { return cancel != nullptr && cancel->load(std::memory_order_relaxed); }

  // The part in a picture of `full` pixels decoded at width x height: the
  // same when that is its full size, else scaled outward with a pixel more
  // on each side, since a sample of the smaller picture reaches one past.
  NeededPart partAt(Size full, std::uint32_t width, std::uint32_t height) const;
};

// What a still decode gives back beside its rows.
struct StillDecode {
  DecodeStatus status = DecodeStatus::Ok;
  // After a whole picture decoded without fault: what the decoder kept for
  // decoding parts of it again; null for most kinds and files.
  std::shared_ptr<const KeptForParts> kept;
};

}  // namespace moxilo
