#pragma once
// The one background thread that builds what the picture box shows, off the
// user-interface thread: an animation's frames and a still picture's views at
// full detail alike. It sleeps until it is woken or its job's time comes,
// then runs the job; the job hands its image to show(), which swaps it in
// under the mutex and invalidates the box. The box's one paint then takes it.
// The thread draws nothing itself: Wine puts a thread's drawing on the screen
// only when that thread waits for messages, and the box's own thread does so
// after every paint.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "base/scoped_handle_win.h"
#include "picture/still_image.h"

namespace moxilo {

class ViewWorker {
 public:
  // Runs on the thread, each time it is woken (`woken`) or its time has come;
  // returns how many milliseconds to wait for the next time (INFINITE: only
  // when woken).
  using Job = std::function<DWORD(bool woken)>;

  // Starts the thread, showing `first` (may be null) until the job shows
  // another; the job first runs when woken or after `firstWaitMs`. Without
  // the events that end it no thread starts and `first` stays.
  ViewWorker(HWND box, std::shared_ptr<const StillImage> first, Job job, DWORD firstWaitMs);
  // Asks the thread to stop and waits until it has ended: a job under way
  // ends first, so its owner cancels it before.
  ~ViewWorker();
  ViewWorker(const ViewWorker&) = delete;
  ViewWorker& operator=(const ViewWorker&) = delete;

  // Runs the job soon; wakes that come while it runs make it run once more.
  void wake();

  // From the job: `image`, made for `tag` (a number its owner chooses), is on
  // show from now on; the box repaints.
  void show(std::shared_ptr<const StillImage> image, std::uint64_t tag);

  // The image on show and its tag; it stays valid for as long as the caller
  // holds it, whatever the thread swaps in meanwhile.
  struct Shown {
    std::shared_ptr<const StillImage> image;
    std::uint64_t tag = 0;
  };
  Shown shown() const;

 private:
  void run(DWORD firstWaitMs);

  HWND box_;
  Job job_;
  ScopedHandle stop_;
  ScopedHandle wake_;  // auto-reset
  mutable std::mutex mutex_;
  Shown shown_;
  std::thread thread_;  // last: it starts once everything it reads is there
};

}  // namespace moxilo
