/*
 * Decodes the view of a rectangle of the upright picture straight from the file's bytes, or from
 * an animation's current canvas. decodeView recognises the kind and learns the stored size through
 * SizeProbe without decoding any pixel. It maps the rectangle and the box into stored coordinates
 * with storedRect and storedSize, and has the kind's part decoder (or the streamed one) make the
 * view as stored. Only that result is turned upright.
 */
#include "picture/framing/region_decode.h"

#include "picture/animation.h"
#include "picture/decode_still.h"
#include "picture/framing/still_part.h"
#include "picture/framing/view_sink.h"

namespace moxilo {
namespace {

// Takes the size a decoder announces and refuses the picture there, before
// any pixel is decoded.
class SizeProbe final : public RowSink {
 public:
  // Returning false stops the decoder at the header. If the decoder never calls begin, `size`
  // stays empty and decodeView reports the picture as unsupported.
  bool begin(std::uint32_t width, std::uint32_t height) override {
    size = Size{static_cast<int>(width), static_cast<int>(height)};
    return false;
  }
  void row(std::uint32_t, std::span<const Pixel>) override {}
  void sparseRow(std::uint32_t, std::uint32_t, std::uint32_t, std::span<const Pixel>) override {}

  std::optional<Size> size;
};

// The view as stored, as the kind makes a part.
DecodeStatus storedView(const StillPart& part, StillImage& view) {
  const PictureKindEntry& entry = kindEntry(part.kind);
  return entry.decodePart ? entry.decodePart(part, view) : streamedPartView(part, view);
}

}  // namespace

std::optional<Size> storedPictureSize(ByteSpan bytes, PictureKind kind) {
  SizeProbe probe;
  decodeStill(bytes, kind, probe);
  return probe.size;
}

// Undoes the orientation for a rectangle. With the picture stored as 300×200 and turned right, the
// upright rect {10, 20, 50, 40} becomes {20, 200 - 10 - 50 = 140, 40, 50}, with width and height
// swapped.
PictureRect storedRect(const PictureRect& r, Size stored, Orientation orientation) {
  const double w = stored.width;
  const double h = stored.height;
  switch (orientation) {
    case Orientation::AsStored: break;
    case Orientation::MirroredLeftRight: return {w - r.left - r.width, r.top, r.width, r.height};
    case Orientation::Turned180: return {w - r.left - r.width, h - r.top - r.height, r.width, r.height};
    case Orientation::MirroredTopBottom: return {r.left, h - r.top - r.height, r.width, r.height};
    case Orientation::Transposed: return {r.top, r.left, r.height, r.width};
    case Orientation::TurnedRight: return {r.top, h - r.left - r.width, r.height, r.width};
    case Orientation::Transversed: return {w - r.top - r.height, h - r.left - r.width, r.height, r.width};
    case Orientation::TurnedLeft: return {w - r.top - r.height, r.left, r.height, r.width};
  }
  return r;
}

DecodeStatus decodeView(ByteSpan bytes, const PictureRect& rect, StillImage& view, Size box,
                        const std::atomic<bool>* cancel, const KeptForParts* kept) {
  // Cleared first, so every failing path below leaves an empty view.
  view = {};
  const std::optional<PictureKind> kind = recognisePicture(bytes);
  if (!kind) return DecodeStatus::Unsupported;
  const std::optional<Size> stored = storedPictureSize(bytes, *kind);
  if (!stored) return DecodeStatus::Unsupported;
  // The view is made as stored, in the box turned the same way, and only
  // the box's pixels are turned upright.
  const Orientation orientation = pictureOrientation(bytes, *kind);
  const StillPart part{bytes, *kind, storedRect(rect, *stored, orientation), *stored, storedSize(box, orientation),
                       cancel, kept};
  StillImage asStored;
  const DecodeStatus status = storedView(part, asStored);
  // A status other than Ok, or an empty result such as a cancelled decode, comes back with the
  // view still empty.
  if (status == DecodeStatus::Ok && !asStored.pixels.empty()) view = turnUpright(std::move(asStored), orientation);
  return status;
}

StillImage viewOfCanvas(const Animation& animation, const PictureRect& rect, Size box) {
  ViewSink sink(rect, animation.size(), box);
  if (!animation.drawCanvas(sink)) return {};
  return sink.take();
}

}  // namespace moxilo
