/*
 * Keeps the pan and zoom of a picture shown in a fixed box, in picture pixels. Until the first
 * wheel or pan, the whole picture is shown. frame() then picks the scale at which the picture just
 * covers the box and centres it there. Every later gesture keeps the scale between that cover
 * scale and maxScale(), and keeps the visible rectangle inside the picture through
 * clampPosition().
 */
#include "picture/framing/frame_view.h"

#include <algorithm>
#include <cmath>

namespace moxilo {

FrameView::FrameView(Size upright, Size box) : picture_(upright), box_(box) {}

// The larger ratio makes both sides fill the box, with one of them cropped. A 4000×3000 picture in
// an 800×400 box gets max(0.2, 0.133) = 0.2, which shows 2000 of the 3000 rows, so frame() starts
// top_ at 500.
double FrameView::coverScale() const {
  if (picture_.width <= 0 || picture_.height <= 0) return 1;
  return std::max(static_cast<double>(box_.width) / picture_.width,
                  static_cast<double>(box_.height) / picture_.height);
}

double FrameView::maxScale() const { return std::max(1.0, kMaxZoomOverCover * coverScale()); }

PictureRect FrameView::visible() const {
  const double width = picture_.width;
  const double height = picture_.height;
  if (!framed_) return {0, 0, width, height};
  // Rounding may put the far edge a hair past the picture's.
  return {left_, top_, std::min(box_.width / scale_, width - left_), std::min(box_.height / scale_, height - top_)};
}

PointF FrameView::pictureAt(PointF box) const {
  const PictureRect v = visible();
  return {v.left + box.x * v.width / box_.width, v.top + box.y * v.height / box_.height};
}

void FrameView::frame() {
  if (framed_ || picture_.width <= 0 || picture_.height <= 0) return;
  framed_ = true;
  scale_ = coverScale();
  left_ = (picture_.width - box_.width / scale_) / 2;
  top_ = (picture_.height - box_.height / scale_) / 2;
  clampPosition();
}

void FrameView::clampPosition() {
  left_ = std::clamp(left_, 0.0, std::max(0.0, picture_.width - box_.width / scale_));
  top_ = std::clamp(top_, 0.0, std::max(0.0, picture_.height - box_.height / scale_));
}

void FrameView::wheel(double delta, PointF cursor) {
  frame();
  if (!framed_) return;
  const PointF fixed = pictureAt(cursor);
  // One wheel notch multiplies the scale by kZoomPerNotch. The picture point under the cursor is
  // taken before the zoom and put back under the cursor after it.
  scale_ = std::clamp(scale_ * std::pow(kZoomPerNotch, delta / kWheelNotch), coverScale(), maxScale());
  left_ = fixed.x - cursor.x / scale_;
  top_ = fixed.y - cursor.y / scale_;
  clampPosition();
}

void FrameView::pan(double dx, double dy) {
  frame();
  if (!framed_) return;
  left_ -= dx / scale_;
  top_ -= dy / scale_;
  clampPosition();
}

void FrameView::key(FrameKey key, bool shift) {
  const double step = shift ? kShiftKeyPan : kKeyPan;
  const PointF centre{box_.width / 2.0, box_.height / 2.0};
  switch (key) {
    case FrameKey::ZoomIn: wheel(kWheelNotch, centre); return;
    case FrameKey::ZoomOut: wheel(-kWheelNotch, centre); return;
    case FrameKey::PanLeft: pan(-step, 0); return;
    case FrameKey::PanRight: pan(step, 0); return;
    case FrameKey::PanUp: pan(0, -step); return;
    case FrameKey::PanDown: pan(0, step); return;
    case FrameKey::Reset: reset(); return;
  }
}

}  // namespace moxilo
