#include "ui/detail_renderer_win.h"

#include <utility>

#include "picture/zoom/region_decode.h"

namespace moxilo {

DetailRenderer::DetailRenderer(HWND box, SharedBytes bytes, StillSource source, Size size)
    : bytes_(std::move(bytes)), source_(std::move(source)), size_(size),
      worker_(box, nullptr, [this](bool) { return serve(); }, INFINITE) {}

// Nothing pending is left for the thread to take before it stops.
DetailRenderer::~DetailRenderer() { cancel(); }

void DetailRenderer::request(const PictureRect& rect, std::uint64_t number) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_ = rect;
    pendingNumber_ = number;
    cancel_ = true;  // the decode under way serves an older gesture
  }
  worker_.wake();
}

void DetailRenderer::cancel() {
  std::lock_guard<std::mutex> lock(mutex_);
  pending_.reset();
  cancel_ = true;
}

std::shared_ptr<const StillImage> DetailRenderer::viewFor(std::uint64_t number) const {
  const ViewWorker::Shown shown = worker_.shown();
  return shown.tag == number ? shown.image : nullptr;
}

// The flag is cleared only under the mutex, as a request is taken, so a
// request that comes while a decode runs always cancels that decode.
DWORD DetailRenderer::serve() {
  PictureRect rect;
  std::uint64_t number = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!pending_) return INFINITE;
    rect = *pending_;
    number = pendingNumber_;
    pending_.reset();
    cancel_ = false;
  }
  StillImage view;
  if (decodeView(*bytes_, source_, rect, size_, view, &cancel_) == DecodeStatus::Ok && !view.pixels.empty()) {
    worker_.show(std::make_shared<const StillImage>(std::move(view)), number);
  }
  return INFINITE;
}

}  // namespace moxilo
