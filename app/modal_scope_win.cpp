/*
 * Disables a set of windows when constructed and, when destroyed, gives each one that still exists
 * back the enabled state it had.
 */
#include "app/modal_scope_win.h"

namespace moxilo {

ModalScope::ModalScope(std::span<const HWND> others) {
  for (HWND other : others) {
    disabled_.emplace_back(other, IsWindowEnabled(other) != FALSE);
    EnableWindow(other, FALSE);
  }
}

ModalScope::~ModalScope() {
  for (const auto& [other, wasEnabled] : disabled_) {
    if (IsWindow(other)) EnableWindow(other, wasEnabled);
  }
}

}  // namespace moxilo
