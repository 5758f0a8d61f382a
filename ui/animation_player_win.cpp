#include "ui/animation_player_win.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "base/scoped_gdi_win.h"
#include "ui/draw_image_win.h"

namespace moxilo {
namespace {

// Milliseconds of a steady clock (<chrono> cannot be compiled with the GBK
// execution character set).
std::int64_t nowMs() {
  LARGE_INTEGER counter{};
  LARGE_INTEGER frequency{};
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  const std::int64_t f = frequency.QuadPart;
  return counter.QuadPart / f * 1000 + counter.QuadPart % f * 1000 / f;
}

}  // namespace

AnimationPlayer::AnimationPlayer(HWND box, std::unique_ptr<Animation> animation, Size size, ScaleMode mode)
    : box_(box), animation_(std::move(animation)), size_(size), mode_(mode),
      stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  frame_ = scaledCanvas(*animation_, size_, mode_);
}

AnimationPlayer::~AnimationPlayer() { stop(); }

void AnimationPlayer::startOnce() {
  if (thread_.joinable() || !stop_) return;
  thread_ = std::thread([this] { play(); });
}

void AnimationPlayer::stop() {
  if (!thread_.joinable()) return;
  SetEvent(stop_.get());
  thread_.join();
}

void AnimationPlayer::paint(HDC dc, Size size) {
  std::lock_guard<std::mutex> lock(mutex_);
  drawImage(dc, frame_, size);
}

// Each frame is due at an absolute time, the previous one's plus its delay,
// so the timing does not drift over a long run. The wait on the stop event is
// the sleep between frames; it is the window system's wait, woken by no
// message, because Wine shows a thread's drawing on screen only when the
// thread waits that way.
void AnimationPlayer::play() {
  const HANDLE stop = stop_.get();
  std::int64_t due = nowMs() + animation_->currentDelayMs();
  for (;;) {
    const DWORD waitMs = static_cast<DWORD>(std::max<std::int64_t>(due - nowMs(), 0));
    if (MsgWaitForMultipleObjects(1, &stop, FALSE, waitMs, 0) != WAIT_TIMEOUT) return;
    const int delayMs = animation_->advance();
    StillImage scaled = scaledCanvas(*animation_, size_, mode_);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      frame_ = std::move(scaled);
      ScopedWindowDC dc(box_);
      if (dc) drawImage(dc.get(), frame_, clientSize(box_));
    }
    due += delayMs;
    // After a stall (a suspended machine, a slow frame) the next frame comes
    // at once, but the missed ones are not rushed through.
    due = std::max(due, nowMs());
  }
}

}  // namespace moxilo
