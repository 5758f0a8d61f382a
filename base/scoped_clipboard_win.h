#pragma once
// Owners for the clipboard: the clipboard kept open by this thread, closed on
// every path, a memory block locked to be read as bytes, and a block made to
// be handed to the clipboard.
#include <windows.h>

#include <cstring>
#include <utility>

#include "base/byte_buffer.h"
#include "base/scoped_owner_win.h"

namespace moxilo {

// How long a clipboard that another program keeps open is tried before a
// paste or copy gives up; short enough that the window never seems to hang.
inline constexpr DWORD kClipboardWaitMs = 250;
inline constexpr DWORD kClipboardRetryMs = 10;

// The registered format in which programs put a PNG file's bytes.
inline constexpr wchar_t kPngClipboardFormat[] = L"PNG";

// The clipboard opened for `owner`; closed when this goes. Empty when another
// program had it open (for `waitMs`, retried meanwhile).
class ScopedClipboard {
 public:
  explicit ScopedClipboard(HWND owner, DWORD waitMs = 0) : open_(OpenClipboard(owner) != FALSE) {
    const DWORD start = GetTickCount();
    while (!open_ && GetTickCount() - start < waitMs) {
      Sleep(kClipboardRetryMs);
      open_ = OpenClipboard(owner) != FALSE;
    }
  }
  ~ScopedClipboard() {
    if (open_) CloseClipboard();
  }
  ScopedClipboard(const ScopedClipboard&) = delete;
  ScopedClipboard& operator=(const ScopedClipboard&) = delete;

  explicit operator bool() const { return open_; }

 private:
  bool open_;
};

// A global memory block locked for reading, unlocked when this goes. Its bytes
// are as many as GlobalSize gives, so that a reader stays inside the block.
class LockedGlobal {
 public:
  explicit LockedGlobal(HGLOBAL block)
      : block_(block), data_(block != nullptr ? static_cast<const std::uint8_t*>(GlobalLock(block)) : nullptr) {}
  ~LockedGlobal() {
    if (data_ != nullptr) GlobalUnlock(block_);
  }
  LockedGlobal(const LockedGlobal&) = delete;
  LockedGlobal& operator=(const LockedGlobal&) = delete;

  // Empty when the block could not be locked.
  ByteSpan bytes() const { return data_ != nullptr ? ByteSpan(data_, GlobalSize(block_)) : ByteSpan(); }

 private:
  HGLOBAL block_;
  const std::uint8_t* data_;
};

namespace release {
inline void globalFree(HGLOBAL block) { GlobalFree(block); }
}  // namespace release

// A movable memory block holding a copy of `bytes`, freed unless released to
// the clipboard (SetClipboardData takes it over when it succeeds).
using ScopedGlobal = ScopedOwner<HGLOBAL, release::globalFree>;
inline ScopedGlobal globalCopyOf(ByteSpan bytes) {
  ScopedGlobal block(GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
  if (!block) return block;
  void* data = GlobalLock(block.get());
  if (data == nullptr) return ScopedGlobal();
  std::memcpy(data, bytes.data(), bytes.size());
  GlobalUnlock(block.get());
  return block;
}

}  // namespace moxilo
