/*
 * Looks up bindings, controls and the picture box of a window design by linear search, and checks
 * that a design hangs together before it is built.
 */
#include "app/window_design.h"

#include <set>
#include <utility>

namespace moxilo {

Command boundCommand(const WindowDesign& design, int control, Event event) {
  for (const EventBinding& binding : design.bindings) {
    // The first matching binding wins, so a later duplicate of the same (control, event) pair is
    // never used.
    if (binding.control == control && binding.event == event) return binding.command;
  }
  return Command::Nothing;
}

const ControlDesign* WindowDesign::find(int id) const {
  for (const ControlDesign& control : controls) {
    if (control.id == id) return &control;
  }
  return nullptr;
}

int pictureBoxOf(const WindowDesign& design) {
  for (const ControlDesign& control : design.controls) {
    if (control.kind == ControlKind::PictureBox) return control.id;
  }
  return 0;
}

bool designIsValid(const WindowDesign& design) {
  const WindowSettings& settings = design.settings;
  if (settings.title == nullptr || settings.wideTitle == nullptr || settings.width <= 0 || settings.height <= 0) return false;
  std::set<int> ids;
  std::set<int> tabPlaces;
  std::set<std::pair<int, int>> zPlaces;  // (parent, zOrder)
  for (const ControlDesign& control : design.controls) {
    // set::insert reports false in .second for an id already seen, so a repeated id fails the
    // design.
    if (control.id == kWindowItself || !ids.insert(control.id).second) return false;
    if (control.tabOrder < 0 || control.zOrder < 0) return false;
    // Tab goes through the whole window, across containers, so a Tab place is
    // the window's; a stack is one container's, so a z-place is its siblings'.
    if (control.tabOrder != kNoPlace && !tabPlaces.insert(control.tabOrder).second) return false;
    const bool hasWindow = control.kind != ControlKind::FileDialog;
    // A FileDialog has no window, so it must have kNoPlace as its z-place; every other kind needs
    // a real one.
    if (hasWindow != (control.zOrder != kNoPlace)) return false;
    if (hasWindow && !zPlaces.insert({control.parent, control.zOrder}).second) return false;
    if (control.text == nullptr || control.wideText == nullptr) return false;
    if (control.width < 0 || control.height < 0) return false;
    // Up the containers to the window, in fewer steps than there are controls.
    int parent = control.parent;
    // With n controls, a chain without a loop reaches the window in fewer than n containers. If
    // control 5's parent is 6 and 6's parent is 5, steps eventually reaches n and the loop stops
    // instead of running forever.
    for (std::size_t steps = 0; parent != kWindowItself; ++steps) {
      const ControlDesign* container = design.find(parent);
      if (container == nullptr || !isContainer(container->kind) || steps == design.controls.size()) return false;
      parent = container->parent;
    }
    if (control.kind == ControlKind::ImageButton && control.picture == 0) return false;
  }
  for (const EventBinding& binding : design.bindings) {
    // Bindings on kWindowItself need no control; any other id must exist in the design.
    if (binding.control != kWindowItself && !design.hasControl(binding.control)) return false;
  }
  return true;
}

}  // namespace moxilo
