/*
 * Runs one worker thread that waits on a manual-reset stop event and an auto-reset wake event.
 * After a wake or a timeout it calls the job, then sleeps for whatever wait the job returns. The
 * image and tag that show() swaps in are guarded by the mutex, so the paint thread always reads a
 * matching pair.
 */
#include "ui/view_worker_win.h"

#include <utility>

namespace moxilo {

ViewWorker::ViewWorker(HWND box, std::shared_ptr<const StillImage> first, Job job, DWORD firstWaitMs)
    : box_(box), job_(std::move(job)), stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)), shown_{std::move(first), 0} {
  if (stop_ && wake_) thread_ = std::thread([this, firstWaitMs] { run(firstWaitMs); });
}

ViewWorker::~ViewWorker() {
  if (!thread_.joinable()) return;
  SetEvent(stop_.get());
  thread_.join();
}

void ViewWorker::wake() {
  if (thread_.joinable()) SetEvent(wake_.get());
}

void ViewWorker::show(std::shared_ptr<const StillImage> image, std::uint64_t tag) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    shown_ = {std::move(image), tag};
  }
  InvalidateRect(box_, nullptr, FALSE);
}

ViewWorker::Shown ViewWorker::shown() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return shown_;
}

// The wait on the stop event is also the sleep between a job's times.
void ViewWorker::run(DWORD firstWaitMs) {
  const HANDLE events[] = {stop_.get(), wake_.get()};
  DWORD waitMs = firstWaitMs;
  for (;;) {
    const DWORD woken = WaitForMultipleObjects(2, events, FALSE, waitMs);
    // The stop event is index zero, so it wins when both events are set. A failed wait also ends
    // the thread.
    if (woken != WAIT_OBJECT_0 + 1 && woken != WAIT_TIMEOUT) return;
    waitMs = job_(woken == WAIT_OBJECT_0 + 1);
  }
}

}  // namespace moxilo
