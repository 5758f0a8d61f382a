#pragma once
// WindowDesign: the compiled-in description of a window: its settings, its
// controls in design order (ui/control_design.h) and its event bindings.
// Platform-free data; the one builder in ui/ turns it into native windows.
#include <span>

#include "ui/control_design.h"

namespace moxilo {

// What happens to a window or a control. Created and Clicked come from the
// window system's own notifications; Dropped (files dropped on the window),
// Pasted (Ctrl+V or Shift+Insert) and Copied (Ctrl+C) are raised for the
// window itself only when its design binds them.
enum class Event { Created, Clicked, Dropped, Pasted, Copied };

// What an event runs; the Windows side maps each to its operation.
enum class Command {
  Nothing,
  ApplyDesignSkinThenAero,
  ApplyDesignSkin,
  OpenPicture,
  SaveAvatar,
  NudgeBadgeRight,
  NudgeBadgeLeft,
  NudgeBadgeUp,
  NudgeBadgeDown,
  OpenAboutModally,
  OpenDroppedFile,
  PastePicture,
  CopyAvatar,
};

struct EventBinding {
  int control;  // kWindowItself or a control id (ids: app/control_ids.h)
  Event event;
  Command command;
};

struct WindowDesign {
  WindowSettings settings;
  std::span<const ControlDesign> controls;
  std::span<const EventBinding> bindings;

  // The control of that id; null when there is none.
  const ControlDesign* find(int id) const;
  bool hasControl(int id) const { return find(id) != nullptr; }
  const ControlDesign& control(int id) const { return *find(id); }  // one that exists
};

// The command bound to (control, event); Command::Nothing when unbound.
Command boundCommand(const WindowDesign& design, int control, Event event);
inline bool isBound(const WindowDesign& design, int control, Event event) {
  return boundCommand(design, control, event) != Command::Nothing;
}

// The window's picture box, which its wheel, drag and zoom keys reach: the
// first in design order; 0 when it has none.
int pictureBoxOf(const WindowDesign& design);

// Whether the design hangs together: ids are unique and not kWindowItself;
// every parent is the window or an existing container, and no control lies
// within itself; Tab places are unique in the window; every control with a
// window, and only such a control, has a z-place, unique among the controls
// of its container; sizes are not negative; bindings name existing controls.
bool designIsValid(const WindowDesign& design);

// The designs compiled into the program.
const WindowDesign& mainWindowDesign();
const WindowDesign& aboutWindowDesign();

}  // namespace moxilo
