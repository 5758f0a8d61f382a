#pragma once
// An animation played on a ViewWorker. The worker's thread alone advances the
// animation: it scales each frame when it is due and shows it. Zoomed, every
// frame shows the same rectangle of the canvas; a new rectangle wakes the
// thread, which redraws the frame on show without advancing. The file's bytes
// that the animation reads are shared: the player holds them while it plays.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "base/byte_buffer.h"
#include "picture/animation.h"
#include "picture/zoom/zoom_view.h"
#include "ui/view_worker_win.h"

namespace moxilo {

class AnimationPlayer {
 public:
  // Starts playing `animation`, which reads `bytes`, at once: frames are
  // scaled to `size` with `mode`, and each new one invalidates `box`.
  AnimationPlayer(HWND box, SharedBytes bytes, std::unique_ptr<Animation> animation, Size size, ScaleMode mode);
  AnimationPlayer(const AnimationPlayer&) = delete;
  AnimationPlayer& operator=(const AnimationPlayer&) = delete;

  // The frame on show; it stays valid for as long as the caller holds it.
  std::shared_ptr<const StillImage> currentFrame() const { return worker_.shown().image; }

  // Shows `rect` of the canvas in every frame from now on; none: stretched.
  void showPart(const std::optional<PictureRect>& rect);

 private:
  // The worker's job: the next frame when it is due, or the frame on show
  // again when woken by a new rectangle; the wait until the next is due.
  DWORD play(bool woken);
  // The canvas as it stands, stretched or zoomed.
  std::shared_ptr<const StillImage> canvas() const;

  const SharedBytes bytes_;  // first: the animation reads them until it ends
  const std::unique_ptr<Animation> animation_;
  const Size size_;
  const ScaleMode mode_;
  mutable std::mutex mutex_;
  std::optional<PictureRect> rect_;
  std::int64_t dueMs_;  // when the next frame is due; the thread's alone once it runs
  ViewWorker worker_;   // last: its thread plays everything above
};

}  // namespace moxilo
