#pragma once
// The framed view of a still picture at full detail, decoded from the file's
// bytes on a worker thread of its own. Each gesture hands it the new
// rectangle: the decode under way is cancelled and the newest request alone
// is served. When a view is done the worker keeps it and invalidates the box;
// the box's one paint then takes it, as it takes an animation's frame.
#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "base/byte_buffer.h"
#include "picture/framing/frame_view.h"
#include "picture/kept_for_parts.h"
#include "picture/still_image.h"

namespace moxilo {

class FrameRenderer {
 public:
  // `bytes` must stay alive and unchanged until the renderer ends; `kept` is
  // what the open's decode of them kept for parts (may be null).
  FrameRenderer(HWND box, ByteSpan bytes, Size size, std::shared_ptr<const KeptForParts> kept);
  ~FrameRenderer();  // cancels the decode under way and waits for the thread
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  // Asks for the view of `rect`; the answer will carry `request`, a number
  // that the caller raises with every gesture. Supersedes any earlier one.
  void request(const PictureRect& rect, std::uint64_t number);
  // Drops what was asked and not yet done (the view went back to stretched).
  void cancel();

  // The full-detail view of request `number`, once it is done; null before.
  std::shared_ptr<const StillImage> viewFor(std::uint64_t number) const;

 private:
  void work();

  HWND box_;
  ByteSpan bytes_;
  Size size_;
  std::shared_ptr<const KeptForParts> kept_;
  std::atomic<bool> cancel_{false};
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::optional<PictureRect> pending_;
  std::uint64_t pendingNumber_ = 0;
  std::shared_ptr<const StillImage> done_;
  std::uint64_t doneNumber_ = 0;
  std::thread thread_;  // last: it starts once everything it reads is there
};

}  // namespace moxilo
