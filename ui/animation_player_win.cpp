#include "ui/animation_player_win.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "picture/framing/region_decode.h"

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
      stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      reframe_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      frame_(std::make_shared<const StillImage>(scaledCanvas(*animation_, size_, mode_))) {
  // Without a stop event the thread could never be ended: the first frame stays.
  if (stop_ && reframe_) thread_ = std::thread([this] { play(); });
}

AnimationPlayer::~AnimationPlayer() {
  if (!thread_.joinable()) return;
  SetEvent(stop_.get());
  thread_.join();
}

std::shared_ptr<const StillImage> AnimationPlayer::currentFrame() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return frame_;
}

void AnimationPlayer::frame(const std::optional<PictureRect>& rect) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    rect_ = rect;
  }
  if (thread_.joinable()) SetEvent(reframe_.get());
}

void AnimationPlayer::showCanvas() {
  std::optional<PictureRect> rect;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    rect = rect_;
  }
  auto next = std::make_shared<const StillImage>(rect ? viewOfCanvas(*animation_, *rect, size_)
                                                      : scaledCanvas(*animation_, size_, mode_));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    frame_.swap(next);
  }
  InvalidateRect(box_, nullptr, FALSE);
}

// Each frame is due at an absolute time, the previous one's plus its delay,
// so the timing does not drift over a long run. The wait on the stop event is
// the sleep between frames. The thread draws nothing: Wine puts a thread's
// drawing on the screen only when that thread waits for messages, and the
// box's own thread does so after every paint, so the frame is shown by the
// box's WM_PAINT, which the invalidation brings. A new rectangle redraws the
// frame on show and keeps the next one's time.
void AnimationPlayer::play() {
  std::int64_t due = nowMs() + animation_->currentDelayMs();
  const HANDLE events[] = {stop_.get(), reframe_.get()};
  for (;;) {
    const DWORD waitMs = static_cast<DWORD>(std::max<std::int64_t>(due - nowMs(), 0));
    const DWORD woken = WaitForMultipleObjects(2, events, FALSE, waitMs);
    if (woken == WAIT_OBJECT_0 + 1) {
      showCanvas();
      continue;
    }
    if (woken != WAIT_TIMEOUT) return;
    const int delayMs = animation_->advance();
    showCanvas();
    due += delayMs;
    // After a stall (a suspended machine, a slow frame) the next frame comes
    // at once, but the missed ones are not rushed through.
    due = std::max(due, nowMs());
  }
}

}  // namespace moxilo
