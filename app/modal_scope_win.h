#pragma once
// ModalScope: while a window is open modally the program's other top-level
// windows are disabled. The scope disables them when it begins and gives each
// the enabled state it had back when it ends, on whichever path the modal
// window goes: closed, or destroyed some other way.
#include <windows.h>

#include <span>
#include <utility>
#include <vector>

namespace moxilo {

class ModalScope {
 public:
  // Disables each of `others`, remembering whether it was enabled.
  explicit ModalScope(std::span<const HWND> others);
  // Sets each window that still exists back to its remembered state, in the
  // order they were disabled.
  ~ModalScope();
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

 private:
  std::vector<std::pair<HWND, bool>> disabled_;  // (window, wasEnabled)
};

}  // namespace moxilo
