#include "ui/animation_player_win.h"

#include <algorithm>
#include <utility>

#include "picture/zoom/region_decode.h"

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

DWORD msUntil(std::int64_t dueMs) { return static_cast<DWORD>(std::max<std::int64_t>(dueMs - nowMs(), 0)); }

}  // namespace

AnimationPlayer::AnimationPlayer(HWND box, SharedBytes bytes, std::unique_ptr<Animation> animation, Size size,
                                 ScaleMode mode)
    : bytes_(std::move(bytes)), animation_(std::move(animation)), size_(size), mode_(mode),
      dueMs_(nowMs() + animation_->currentDelayMs()),
      worker_(box, canvas(), [this](bool woken) { return play(woken); }, msUntil(dueMs_)) {}

void AnimationPlayer::showPart(const std::optional<PictureRect>& rect) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    rect_ = rect;
  }
  worker_.wake();
}

std::shared_ptr<const StillImage> AnimationPlayer::canvas() const {
  std::optional<PictureRect> rect;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    rect = rect_;
  }
  return std::make_shared<const StillImage>(rect ? viewOfCanvas(*animation_, *rect, size_)
                                                 : scaledCanvas(*animation_, size_, mode_));
}

// Each frame is due at an absolute time, the previous one's plus its delay,
// so the timing does not drift over a long run. A new rectangle redraws the
// frame on show and keeps the next one's time.
DWORD AnimationPlayer::play(bool woken) {
  if (woken) {
    worker_.show(canvas(), 0);
    return msUntil(dueMs_);
  }
  dueMs_ += animation_->advance();
  worker_.show(canvas(), 0);
  // After a stall (a suspended machine, a slow frame) the next frame comes
  // at once, but the missed ones are not rushed through.
  dueMs_ = std::max(dueMs_, nowMs());
  return msUntil(dueMs_);
}

}  // namespace moxilo
