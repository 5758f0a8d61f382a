#pragma once
// What the picture box shows: the decoded form of its bytes, painted stretched
// over the box. An animation is played by an AnimationPlayer, whose thread
// swaps in each frame and invalidates the box; the box's one paint then draws
// it, as it draws a still picture.
#include <windows.h>

#include <memory>

#include "base/byte_buffer.h"

namespace moxilo {

class PictureView {
 public:
  // `box` is the window painted, and invalidated for each animation frame.
  explicit PictureView(HWND box);
  ~PictureView();  // stops a playing animation and waits for its thread
  PictureView(const PictureView&) = delete;
  PictureView& operator=(const PictureView&) = delete;

  // Stops a playing animation and waits for its thread, then decodes `bytes`
  // (empty: no picture) and starts playing them when they are animated. The
  // bytes must stay alive and unchanged until the next show() or the view's
  // end: an icon or an animation keeps pointing into them.
  void show(ByteSpan bytes);

  // Draws the current picture (an animation's frame on show) stretched over
  // the box's client area, on top of the background the box has already
  // filled. Changes nothing.
  void paint(HDC dc) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace moxilo
