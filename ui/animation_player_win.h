#pragma once
// An animation and the one background thread that plays it. The thread alone
// advances the animation: it scales each frame when it is due, swaps it in
// under the mutex and asks the box to repaint. It draws nothing itself; the
// box paints whatever frame is current, on its own thread. Framed, every
// frame shows the same rectangle of the canvas; a new rectangle wakes the
// thread, which redraws the frame on show without advancing.
#include <windows.h>

#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "base/scoped_handle_win.h"
#include "picture/animation.h"
#include "picture/framing/frame_view.h"

namespace moxilo {

class AnimationPlayer {
 public:
  // Starts playing at once: frames are scaled to `size` with `mode`, and each
  // new one invalidates `box`.
  AnimationPlayer(HWND box, std::unique_ptr<Animation> animation, Size size, ScaleMode mode);
  ~AnimationPlayer();  // asks the thread to stop and waits until it has ended
  AnimationPlayer(const AnimationPlayer&) = delete;
  AnimationPlayer& operator=(const AnimationPlayer&) = delete;

  // The frame on show; it stays valid for as long as the caller holds it,
  // whatever the thread swaps in meanwhile.
  std::shared_ptr<const StillImage> currentFrame() const;

  // Shows `rect` of the canvas in every frame from now on; none: stretched.
  void frame(const std::optional<PictureRect>& rect);

 private:
  void play();
  // The canvas as it stands, stretched or framed; swapped in, then the box repaints.
  void showCanvas();

  HWND box_;
  std::unique_ptr<Animation> animation_;
  Size size_;
  ScaleMode mode_;
  ScopedHandle stop_;
  ScopedHandle reframe_;  // set when the rectangle changes
  mutable std::mutex mutex_;
  std::optional<PictureRect> rect_;
  std::shared_ptr<const StillImage> frame_;
  std::thread thread_;  // last: it starts once everything it reads is there
};

}  // namespace moxilo
