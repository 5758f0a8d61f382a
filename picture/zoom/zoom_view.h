#pragma once
// The view of a picture in the box: either stretched (each axis on its own, as
// a picture opens) or zoomed (the proportions kept, at a scale and position
// that the user's wheel, drag and keys change). Platform-free: the window
// turns gestures into calls on it and paints the rectangle it names.
#include "picture/pixel.h"

namespace moxilo {

// The picture box, in box pixels: the one statement of its size, which the
// main window's design and every caller of the views take.
inline constexpr Size kPictureBox{136, 130};
// A wheel notch: the units of delta one click of a wheel gives.
inline constexpr double kWheelNotch = 120;
// One notch away from the user multiplies the scale by this; towards, divides.
inline constexpr double kZoomPerNotch = 1.25;
// A picture smaller than the box zooms up to this many times its cover scale;
// a bigger one until one picture pixel fills one box pixel.
inline constexpr double kMaxZoomOverCover = 4;
// Box pixels the picture moves by an arrow key, and with Shift.
inline constexpr double kKeyPan = 1;
inline constexpr double kShiftKeyPan = 10;

// A rectangle of the upright picture, in picture pixels, fractional.
struct PictureRect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

// A point of the box (in box pixels from its top-left corner) or of the
// upright picture (in picture pixels), as each use says.
struct PointF {
  double x = 0;
  double y = 0;
};

// What the keys ask of the view. The arrows move the picture the way they
// point, as a drag the same way would.
enum class ZoomKey { ZoomIn, ZoomOut, PanLeft, PanRight, PanUp, PanDown, Reset };

class ZoomView {
 public:
  // No picture: every gesture does nothing and the view stays stretched.
  ZoomView() = default;
  // `upright` is the picture's size the right way up (as its orientation
  // turns it); the view starts stretched.
  ZoomView(Size upright, Size box);

  bool zoomed() const { return zoomed_; }
  // The upright picture's size.
  Size picture() const { return picture_; }
  // Box pixels per picture pixel; cover scale in the stretched view, which
  // has a scale of its own on each axis.
  double scale() const { return zoomed_ ? scale_ : coverScale(); }
  // The least scale that fills the box: max(box width / width, box height / height).
  double coverScale() const;
  // max(1, kMaxZoomOverCover x cover).
  double maxScale() const;
  // The part of the upright picture the box shows: the whole picture in the
  // stretched view.
  PictureRect visible() const;
  // The picture point shown at a point of the box.
  PointF pictureAt(PointF box) const;

  // A wheel turn of `delta` units (positive away from the user: zoom in) with
  // the cursor at `cursor`: the scale is multiplied by kZoomPerNotch^(delta /
  // kWheelNotch) and held to [cover, maxScale()], and the picture point under
  // the cursor stays there unless the edges stop it.
  void wheel(double delta, PointF cursor);
  // The picture follows a drag by (dx, dy) box pixels, as far as the edges let it.
  void pan(double dx, double dy);
  // One key; `shift` makes an arrow's step kShiftKeyPan.
  void key(ZoomKey key, bool shift);
  // Back to the stretched view.
  void reset() { zoomed_ = false; }

 private:
  // From the stretched view: zoomed to cover, centred.
  void zoomFromStretched();
  // Keeps the box filled: the visible rectangle inside the picture.
  void clampPosition();

  Size picture_;
  Size box_;
  bool zoomed_ = false;
  double scale_ = 0;
  double left_ = 0;  // the upright picture point at the box's top-left corner
  double top_ = 0;
};

}  // namespace moxilo
