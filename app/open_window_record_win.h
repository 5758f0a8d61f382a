#pragma once
// OpenWindowRecord: what the window registry keeps about one open window. It is the
// window's object (ui/window_object_win.h): made when the registry creates the
// window, freed when the window is destroyed. Its handlers raise the design's
// events, colour its controls, keep its focus and close it.
#include <windows.h>

#include <optional>
#include <span>

#include "app/modal_scope_win.h"
#include "app/window_design.h"
#include "ui/window_builder_win.h"
#include "ui/window_object_win.h"

namespace moxilo {

class OpenWindowRecord : public WindowObject<OpenWindowRecord> {
 public:
  static constexpr wchar_t kClassName[] = L"MoxiloWindow";

  // Registers the class of every designed top-level window.
  static bool registerClass(HINSTANCE instance);

  // Creates the design's window, hidden, owned by `owner`, with its controls.
  // Null when it cannot be made; then nothing is left over.
  static OpenWindowRecord* create(const WindowDesign& design, HWND owner);

  const WindowDesign& design;
  BuiltControls controls;

  // The window is open modally from now on: `others` are disabled until it
  // closes or is destroyed, whichever comes first.
  void beginModal(std::span<const HWND> others) { modal_.emplace(others); }

  // Whether control `id` has a window that is visible and enabled right now.
  bool available(int id) const;

 private:
  friend class WindowObject<OpenWindowRecord>;
  OpenWindowRecord(HWND window, const CREATESTRUCTW& create);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT onCommand(WPARAM wParam, HWND control);
  LRESULT onControlColour(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT onActivate(WPARAM wParam, LPARAM lParam);
  LRESULT onSetFocus();
  LRESULT onClose();
  LRESULT onDestroy();
  LRESULT onNcDestroy(WPARAM wParam, LPARAM lParam);

  HWND rememberedFocus_ = nullptr;
  bool takesDrops_ = false;  // registered as a drop target
  std::optional<ModalScope> modal_;  // while opened modally; ends with the record at the latest
};

}  // namespace moxilo
