#pragma once
// What the open learned of a still picture's file, once, for every later view
// of a part of it: its kind, its size and orientation as stored, and what its
// decode kept for parts. Immutable once made; the full-detail worker shares
// it with the view. Platform-free.
#include <memory>
#include <optional>

#include "base/byte_buffer.h"
#include "picture/kept_for_parts.h"
#include "picture/orientation.h"
#include "picture/picture_kinds.h"
#include "picture/pixel.h"

namespace moxilo {

struct StillSource {
  PictureKind kind = PictureKind::Bmp;
  Size stored;  // the picture's size as stored, from its headers
  Orientation orientation = Orientation::AsStored;
  std::shared_ptr<const KeptForParts> kept;  // null when the decoder kept nothing
};

// The source of a still picture's bytes learned without decoding them, so
// nothing kept: for tools and tests that view parts without an open. None
// for bytes that are no still picture or whose headers give no size.
std::optional<StillSource> readStillSource(ByteSpan bytes);

}  // namespace moxilo
