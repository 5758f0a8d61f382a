#pragma once
// The one owner of a single handle: released with `Release` on every path,
// movable, never copied. Null and INVALID_HANDLE_VALUE both mean "none", since
// the API uses either for failure.
#include <windows.h>

#include <utility>

namespace moxilo {

template <typename T, void (*Release)(T)>
class ScopedOwner {
 public:
  ScopedOwner() = default;
  explicit ScopedOwner(T handle) : handle_(handle) {}
  ~ScopedOwner() { reset(); }
  ScopedOwner(ScopedOwner&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  ScopedOwner& operator=(ScopedOwner&& other) noexcept {
    if (this != &other) reset(std::exchange(other.handle_, nullptr));
    return *this;
  }
  ScopedOwner(const ScopedOwner&) = delete;
  ScopedOwner& operator=(const ScopedOwner&) = delete;

  T get() const { return handle_; }
  bool valid() const { return handle_ != nullptr && handle_ != reinterpret_cast<T>(INVALID_HANDLE_VALUE); }
  explicit operator bool() const { return valid(); }
  // Gives up ownership, for calls that take the handle over (SetWindowRgn) or
  // a handle kept for the rest of the run.
  T release() { return std::exchange(handle_, nullptr); }
  void reset(T handle = nullptr) {
    if (valid()) Release(handle_);
    handle_ = handle;
  }

 private:
  T handle_ = nullptr;
};

}  // namespace moxilo
