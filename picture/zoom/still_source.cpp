/*
 * Learns a still picture's kind, stored size and orientation from its headers alone, giving none
 * for unrecognised bytes, animations or headers without a size; nothing is kept for parts.
 */
#include "picture/zoom/still_source.h"

#include "picture/decode_still.h"
#include "picture/recognise.h"

namespace moxilo {

std::optional<StillSource> readStillSource(ByteSpan bytes) {
  const std::optional<PictureKind> kind = recognisePicture(bytes);
  if (!kind) return std::nullopt;
  const PictureKindEntry& entry = kindEntry(*kind);
  if (entry.isAnimation && entry.isAnimation(bytes)) return std::nullopt;
  const std::optional<Size> stored = storedPictureSize(bytes, *kind);
  if (!stored) return std::nullopt;
  return StillSource{*kind, *stored, pictureOrientation(bytes, *kind), nullptr};
}

}  // namespace moxilo
