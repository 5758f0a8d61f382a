#pragma once
// Owners for reading the clipboard: the clipboard kept open by this thread,
// closed on every path, and a memory block locked to be read as bytes.
#include <windows.h>

#include <utility>

#include "base/byte_buffer.h"

namespace moxilo {

// The clipboard opened for `owner`; closed when this goes. Empty when another
// program had it open.
class ScopedClipboard {
 public:
  explicit ScopedClipboard(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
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

}  // namespace moxilo
