#pragma once
// An animation and the one background thread that plays it. The thread alone
// advances the animation once it runs; it and paint() share only the scaled
// frame, under the mutex.
#include <windows.h>

#include <memory>
#include <mutex>
#include <thread>

#include "base/scoped_handle_win.h"
#include "picture/animation.h"

namespace moxilo {

class AnimationPlayer {
 public:
  // Frames are scaled to `size` with `mode` and drawn into `box`.
  AnimationPlayer(HWND box, std::unique_ptr<Animation> animation, Size size, ScaleMode mode);
  ~AnimationPlayer();  // stops the thread and waits for it
  AnimationPlayer(const AnimationPlayer&) = delete;
  AnimationPlayer& operator=(const AnimationPlayer&) = delete;

  // Starts the thread, unless it has been started before.
  void startOnce();
  // Asks the thread to stop and waits until it has finished the frame in hand.
  void stop();
  // Draws the current frame onto `size` of the DC.
  void paint(HDC dc, Size size);

 private:
  void play();

  HWND box_;
  std::unique_ptr<Animation> animation_;
  Size size_;
  ScaleMode mode_;
  ScopedHandle stop_;
  std::mutex mutex_;
  StillImage frame_;
  std::thread thread_;
};

}  // namespace moxilo
