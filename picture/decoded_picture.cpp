#include "picture/decoded_picture.h"

#include <optional>
#include <utility>

#include "picture/animation.h"
#include "picture/area_scaler.h"
#include "picture/decode_still.h"
#include "picture/orientation.h"
#include "picture/picture_kinds.h"
#include "picture/recognise.h"
#include "picture/sample_scaler.h"
#include "picture/zoom/tee_sink.h"
#include "picture/zoom/working_copy.h"

namespace moxilo {
namespace {

// A picture stored turned is decoded and scaled as stored, to the box turned
// the same way (so a JPEG picks its scale for that box), and only the small
// result is turned upright.
template <typename Scaler>
DecodedPicture decodeScaled(ByteSpan bytes, PictureKind kind, Size box, WorkingCopy* workingCopy) {
  const Orientation orientation = pictureOrientation(bytes, kind);
  const Size stored = storedSize(box, orientation);
  Scaler scaler(stored);
  if (!workingCopy) {
    if (decodeStill(bytes, kind, scaler, {.box = stored}).status != DecodeStatus::Ok) return {};
    return turnUpright(scaler.take(), orientation);
  }
  // What the file is is learned here, once: every later view of a part of
  // it starts from the working copy's source.
  const std::optional<Size> picture = storedPictureSize(bytes, kind);
  if (!picture) return {};
  WorkingCopySink copy(StillSource{kind, *picture, orientation, nullptr});
  TeeSink both(scaler, copy);
  StillDecode decoded = decodeStill(bytes, kind, both, {.box = stored});
  if (decoded.status != DecodeStatus::Ok) return {};
  *workingCopy = copy.take(std::move(decoded.kept));
  return turnUpright(scaler.take(), orientation);
}

}  // namespace

DecodedPicture decodePicture(ByteSpan bytes, Size box, ScaleMode mode, WorkingCopy* workingCopy) {
  const std::optional<PictureKind> kind = recognisePicture(bytes);
  if (!kind) return {};
  const PictureKindEntry& entry = kindEntry(*kind);
  if (entry.readIcon) {
    IconImage icon;
    if (entry.readIcon(bytes, icon) != DecodeStatus::Ok) return {};
    return icon;
  }
  if (entry.isAnimation && entry.isAnimation(bytes)) {
    std::unique_ptr<Animation> animation = entry.animate(bytes);
    if (!animation) return {};
    return animation;
  }
  if (mode == ScaleMode::AreaAverage) return decodeScaled<AreaScaler>(bytes, *kind, box, workingCopy);
  return decodeScaled<SampleScaler>(bytes, *kind, box, workingCopy);
}

}  // namespace moxilo
