#include "ui/frame_renderer_win.h"

#include <utility>

#include "picture/framing/region_decode.h"

namespace moxilo {

FrameRenderer::FrameRenderer(HWND box, ByteSpan bytes, Size size, std::shared_ptr<const KeptForParts> kept)
    : box_(box), bytes_(bytes), size_(size), kept_(std::move(kept)), thread_([this] { work(); }) {}

FrameRenderer::~FrameRenderer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    cancel_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void FrameRenderer::request(const PictureRect& rect, std::uint64_t number) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_ = rect;
    pendingNumber_ = number;
    cancel_ = true;  // the decode under way serves an older gesture
  }
  wake_.notify_one();
}

void FrameRenderer::cancel() {
  std::lock_guard<std::mutex> lock(mutex_);
  pending_.reset();
  cancel_ = true;
}

std::shared_ptr<const StillImage> FrameRenderer::viewFor(std::uint64_t number) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return doneNumber_ == number ? done_ : nullptr;
}

// The flag is cleared only under the mutex, as a request is taken, so a
// request that comes while a decode runs always cancels that decode.
void FrameRenderer::work() {
  for (;;) {
    PictureRect rect;
    std::uint64_t number = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || pending_.has_value(); });
      if (stop_) return;
      rect = *pending_;
      number = pendingNumber_;
      pending_.reset();
      cancel_ = false;
    }
    StillImage view;
    const DecodeStatus status = decodeView(bytes_, rect, view, size_, &cancel_, kept_.get());
    if (status != DecodeStatus::Ok || view.pixels.empty() || cancel_) continue;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = std::make_shared<const StillImage>(std::move(view));
      doneNumber_ = number;
    }
    InvalidateRect(box_, nullptr, FALSE);
  }
}

}  // namespace moxilo
