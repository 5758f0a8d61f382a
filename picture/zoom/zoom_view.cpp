/*
 * Maps box pixels onto the upright picture, either stretched over all of it or zoomed at one scale
 * from a top-left picture point. wheel and pan first turn a stretched view into a centred
 * cover-scale zoom, and each change ends in clampPosition so the box stays filled; key reduces to
 * those two at the box centre.
 */
#include "picture/zoom/zoom_view.h"

#include <algorithm>
#include <cmath>

namespace moxilo {

ZoomView::ZoomView(Size upright, Size box) : picture_(upright), box_(box) {}

double ZoomView::coverScale() const {
  // An empty picture gives 1 and avoids dividing by zero; otherwise, for example, a 272x130
  // picture in a 136x130 box gives max(0.5, 1) = 1.
  if (picture_.width <= 0 || picture_.height <= 0) return 1;
  return std::max(static_cast<double>(box_.width) / picture_.width,
                  static_cast<double>(box_.height) / picture_.height);
}

double ZoomView::maxScale() const { return std::max(1.0, kMaxZoomOverCover * coverScale()); }

PictureRect ZoomView::visible() const {
  const double width = picture_.width;
  const double height = picture_.height;
  if (!zoomed_) return {0, 0, width, height};
  // Rounding may put the far edge a hair past the picture's.
  return {left_, top_, std::min(box_.width / scale_, width - left_), std::min(box_.height / scale_, height - top_)};
}

PointF ZoomView::pictureAt(PointF box) const {
  const PictureRect v = visible();
  return {v.left + box.x * v.width / box_.width, v.top + box.y * v.height / box_.height};
}

void ZoomView::zoomFromStretched() {
  if (zoomed_ || picture_.width <= 0 || picture_.height <= 0) return;
  zoomed_ = true;
  scale_ = coverScale();
  // Centres the covered span: 272 wide at scale 1 in a 136 box gives left (272 - 136) / 2 = 68.
  left_ = (picture_.width - box_.width / scale_) / 2;
  top_ = (picture_.height - box_.height / scale_) / 2;
  clampPosition();
}

void ZoomView::clampPosition() {
  // The max with 0 keeps the clamp's upper bound at or above its lower one.
  left_ = std::clamp(left_, 0.0, std::max(0.0, picture_.width - box_.width / scale_));
  top_ = std::clamp(top_, 0.0, std::max(0.0, picture_.height - box_.height / scale_));
}

void ZoomView::wheel(double delta, PointF cursor) {
  zoomFromStretched();
  if (!zoomed_) return;
  const PointF fixed = pictureAt(cursor);
  scale_ = std::clamp(scale_ * std::pow(kZoomPerNotch, delta / kWheelNotch), coverScale(), maxScale());
  // Puts the picture point that was under the cursor back under it at the new scale.
  left_ = fixed.x - cursor.x / scale_;
  top_ = fixed.y - cursor.y / scale_;
  clampPosition();
}

void ZoomView::pan(double dx, double dy) {
  zoomFromStretched();
  if (!zoomed_) return;
  left_ -= dx / scale_;
  top_ -= dy / scale_;
  clampPosition();
}

void ZoomView::key(ZoomKey key, bool shift) {
  const double step = shift ? kShiftKeyPan : kKeyPan;
  const PointF centre{box_.width / 2.0, box_.height / 2.0};
  switch (key) {
    case ZoomKey::ZoomIn: wheel(kWheelNotch, centre); return;
    case ZoomKey::ZoomOut: wheel(-kWheelNotch, centre); return;
    case ZoomKey::PanLeft: pan(-step, 0); return;
    case ZoomKey::PanRight: pan(step, 0); return;
    case ZoomKey::PanUp: pan(0, -step); return;
    case ZoomKey::PanDown: pan(0, step); return;
    case ZoomKey::Reset: reset(); return;
  }
}

}  // namespace moxilo
