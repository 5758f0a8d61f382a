#pragma once
// What the picture box shows: the decoded form of its bytes, painted stretched
// over the box, or zoomed as the user's gestures say (a ZoomView). What is
// shown is one of nothing, a still picture, an icon or an animation. An
// animation is played by an AnimationPlayer, whose worker thread swaps in each
// frame and invalidates the box; the box's one paint then draws it, as it
// draws a still picture. A zoomed still picture is drawn at once from the
// open's working copy, and a DetailRenderer's worker decodes the same view at
// full detail and invalidates the box when it has it. Both workers hold the
// shared bytes they read, so a new picture never pulls them from under them.
#include <windows.h>

#include <memory>

#include "base/byte_buffer.h"
#include "picture/zoom/zoom_view.h"

namespace moxilo {

class PictureView {
 public:
  // `box` is the window painted, and invalidated for each animation frame.
  explicit PictureView(HWND box);
  ~PictureView();  // stops a playing animation and waits for its thread
  PictureView(const PictureView&) = delete;
  PictureView& operator=(const PictureView&) = delete;

  // Stops a playing animation and a full-detail decode and waits for their
  // threads, then decodes `bytes` (null or empty: no picture) and starts
  // playing them when they are animated. The picture starts stretched.
  void show(SharedBytes bytes);

  // Whether the gestures below can zoom what is shown: a still picture, an
  // icon (which the system draws at the zoomed scale) or an animation.
  bool zoomable() const;
  // The gestures, in box pixels (ZoomView); each invalidates the box when the
  // view changes.
  void wheel(double delta, PointF cursor);
  void pan(double dx, double dy);
  void key(ZoomKey key, bool shift);
  void reset();

  // Draws the current picture (an animation's frame on show) stretched or
  // zoomed over the box's client area, on top of the background the box has
  // already filled. Changes nothing.
  void paint(HDC dc) const;

 private:
  struct State;
  // Runs a gesture on the zoom view and shows its outcome.
  template <typename Gesture>
  void change(Gesture gesture);

  std::unique_ptr<State> state_;
};

}  // namespace moxilo
