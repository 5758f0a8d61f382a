#pragma once
// The one builder that turns a window's settings and controls
// (ui/control_design.h) into native windows.
#include <windows.h>

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "base/scoped_gdi_win.h"
#include "ui/control_design.h"
#include "ui/file_dialog_win.h"

namespace moxilo {

// The controls of one built window, by id, and what they need while it lives.
class BuiltControls {
 public:
  // The control's window; null for a component without one or an unknown id.
  HWND window(int id) const;
  // The id of a control window, 0 when it is none of them.
  int idOf(HWND control) const;
  // The file dialog component `id`; null when it is none.
  FileDialog* fileDialog(int id) const;
  // For WM_CTLCOLOR*: a control with a background colour of its own gets its
  // colours set in `dc` and its brush back; null for any other control.
  HBRUSH colour(HWND control, HDC dc) const;

 private:
  friend bool buildControls(HWND window, std::span<const ControlDesign> designs, BuiltControls& built);
  struct Control {
    HWND window = nullptr;
    ScopedBrush background;                   // null: the default colour
    std::unique_ptr<FileDialog> fileDialog;   // file dialog components
  };
  std::optional<std::size_t> indexOf(int id) const;
  std::optional<std::size_t> indexOf(HWND control) const;
  bool create(HWND window, std::size_t index);
  HFONT fontFor(const ControlDesign& design);

  std::span<const ControlDesign> designs_;
  std::vector<Control> controls_;  // beside their designs
  std::vector<ScopedFont> fonts_;
};

// Creates a hidden top-level window of `className` (registered by the caller)
// with the settings: centred on the primary screen, exactly its outer size,
// with its icon and the default GUI font; `param` reaches WM_NCCREATE. Null
// when the window cannot be made.
HWND createDesignedWindow(const WindowSettings& settings, const wchar_t* className, HWND owner, void* param);

// Creates the controls of `designs` in `window`, containers first, and stacks
// the controls of each container by their zOrder. False when one cannot be
// made or a container is missing; the caller then destroys the window.
bool buildControls(HWND window, std::span<const ControlDesign> designs, BuiltControls& built);

}  // namespace moxilo
