/*
 * Turns a request for a rectangle of the upright picture into a decode in the picture's stored
 * orientation. storedRect maps the rectangle back into stored coordinates, and decodeView builds a
 * StillPart with it and with the box turned the same way. The kind's part decoder, or the streamed
 * default, makes the view, and only that result is turned upright. Animations instead draw their
 * current canvas through a ViewSink.
 */
#include "picture/zoom/region_decode.h"

#include "picture/animation.h"
#include "picture/zoom/still_part.h"
#include "picture/zoom/view_sink.h"

namespace moxilo {
namespace {

// The view as stored, as the kind makes a part.
DecodeStatus storedView(const StillPart& part, StillImage& view) {
  const PictureKindEntry& entry = kindEntry(part.kind);
  // A kind with no part decoder of its own falls back to streaming every row into a ViewSink.
  return entry.decodePart ? entry.decodePart(part, view) : streamedPartView(part, view);
}

}  // namespace

PictureRect storedRect(const PictureRect& r, Size stored, Orientation orientation) {
  const double w = stored.width;
  const double h = stored.height;
  switch (orientation) {
    case Orientation::AsStored: break;
    case Orientation::MirroredLeftRight: return {w - r.left - r.width, r.top, r.width, r.height};
    case Orientation::Turned180: return {w - r.left - r.width, h - r.top - r.height, r.width, r.height};
    case Orientation::MirroredTopBottom: return {r.left, h - r.top - r.height, r.width, r.height};
    case Orientation::Transposed: return {r.top, r.left, r.height, r.width};
    // From Transposed on, the axes swap, so width and height trade places: with stored height 100,
    // TurnedRight maps an upright rectangle at left 10, width 20 to a stored top of 100 - 10 - 20
    // = 70.
    case Orientation::TurnedRight: return {r.top, h - r.left - r.width, r.height, r.width};
    case Orientation::Transversed: return {w - r.top - r.height, h - r.left - r.width, r.height, r.width};
    case Orientation::TurnedLeft: return {w - r.top - r.height, r.left, r.height, r.width};
  }
  // An orientation outside the cases leaves the rectangle as it is.
  return r;
}

DecodeStatus decodeView(ByteSpan bytes, const StillSource& source, const PictureRect& rect, Size box,
                        StillImage& view, const std::atomic<bool>* cancel) {
  // Cleared first, so a failed or cancelled decode leaves no stale view behind.
  view = {};
  // The view is made as stored, in the box turned the same way, and only
  // the box's pixels are turned upright.
  const StillPart part{bytes,         source.kind, storedRect(rect, source.stored, source.orientation),
                       source.stored, storedSize(box, source.orientation), cancel, source.kept.get()};
  StillImage asStored;
  const DecodeStatus status = storedView(part, asStored);
  // An Ok status with no pixels still leaves the view empty.
  if (status == DecodeStatus::Ok && !asStored.pixels.empty()) view = turnUpright(std::move(asStored), source.orientation);
  return status;
}

StillImage viewOfCanvas(const Animation& animation, const PictureRect& rect, Size box) {
  ViewSink sink(rect, animation.size(), box);
  if (!animation.drawCanvas(sink)) return {};
  return sink.take();
}

}  // namespace moxilo
