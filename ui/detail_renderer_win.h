#pragma once
// The zoomed view of a still picture at full detail, decoded on a ViewWorker
// from the file's bytes and what the open learned of them. Each gesture hands
// it the new rectangle: the decode under way is cancelled and the newest
// request alone is served. The bytes are shared: the worker reads them for as
// long as it lives, whatever picture the box holds meanwhile.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "base/byte_buffer.h"
#include "picture/still_image.h"
#include "picture/zoom/still_source.h"
#include "picture/zoom/zoom_view.h"
#include "ui/view_worker_win.h"

namespace moxilo {

class DetailRenderer {
 public:
  // Views of `size` pixels of the still picture in `bytes`, of which the
  // open learned `source`; each one done invalidates `box`.
  DetailRenderer(HWND box, SharedBytes bytes, StillSource source, Size size);
  ~DetailRenderer();  // cancels the decode under way and waits for the thread
  DetailRenderer(const DetailRenderer&) = delete;
  DetailRenderer& operator=(const DetailRenderer&) = delete;

  // Asks for the view of `rect`; the answer will carry `request`, a number
  // that the caller raises with every gesture. Supersedes any earlier one.
  void request(const PictureRect& rect, std::uint64_t number);
  // Drops what was asked and not yet done (the view went back to stretched).
  void cancel();

  // The full-detail view of request `number`, once it is done; null before.
  std::shared_ptr<const StillImage> viewFor(std::uint64_t number) const;

 private:
  // The worker's job: the newest request, if any, decoded and shown.
  DWORD serve();

  const SharedBytes bytes_;
  const StillSource source_;
  const Size size_;
  std::atomic<bool> cancel_{false};
  mutable std::mutex mutex_;
  std::optional<PictureRect> pending_;
  std::uint64_t pendingNumber_ = 0;
  ViewWorker worker_;  // last: its thread runs serve() on everything above
};

}  // namespace moxilo
