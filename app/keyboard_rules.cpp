/*
 * Decides, without the platform, what a window does with a key press, reading only the design and
 * the availability callback. decideKey tries the window-wide actions first, in a fixed order:
 * paste, then copy, then zoom. Only after those come the rules for Tab, Esc, Enter and Alt
 * mnemonics; every other key passes on. Tab stops come from each control's tabOrder place, and
 * mnemonics from the first single ampersand of a button's text. Nothing is cached: every Tab
 * rebuilds the order.
 */
#include "app/keyboard_rules.h"

#include <algorithm>
#include <optional>

namespace moxilo {
namespace {

// ASCII only; any other byte is returned unchanged.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only buttons take mnemonics; a label or group box with an ampersand in its text is never clicked
// by one.
bool takesMnemonics(ControlKind kind) { return kind == ControlKind::Button; }

bool focusedIsEditBox(const WindowDesign& design, int focused) {
  return design.hasControl(focused) && design.control(focused).kind == ControlKind::EditBox;
}

bool isCtrlLetter(const KeyPress& press, char upper) {
  // Ctrl must be alone, so Ctrl+Shift+V is not paste.
  return press.key == KeyPress::Key::Character && lowerAscii(press.character) == lowerAscii(upper) && press.ctrl &&
         !press.shift && !press.alt;
}

// Ctrl+V and Shift+Insert paste into a window whose design binds its pasted
// event, unless the focused control is an edit box, which pastes text itself.
bool pastesPicture(const WindowDesign& design, const KeyPress& press, int focused) {
  const bool shiftInsert = press.key == KeyPress::Key::Insert && press.shift && !press.ctrl && !press.alt;
  // A design that binds no pasted event, such as the about window, leaves Ctrl+V to its edit box.
  if (!isBound(design, kWindowItself, Event::Pasted) || !(isCtrlLetter(press, 'V') || shiftInsert)) return false;
  return !focusedIsEditBox(design, focused);
}

// Ctrl+C likewise copies from a window whose design binds its copied event.
bool copiesAvatar(const WindowDesign& design, const KeyPress& press, int focused) {
  return isBound(design, kWindowItself, Event::Copied) && isCtrlLetter(press, 'C') &&
         !focusedIsEditBox(design, focused);
}

// The keys that zoom and pan the picture, all with Ctrl (and without Alt); Shift
// makes an arrow's step bigger and changes nothing else. Plain arrows keep
// doing nothing.
struct ZoomKeyRule {
  KeyPress::Key key;
  char character;  // Key::Character only
  ZoomKey zoomKey;
};
constexpr ZoomKeyRule kZoomKeyRules[] = {
    {KeyPress::Key::Plus, 0, ZoomKey::ZoomIn},     {KeyPress::Key::Minus, 0, ZoomKey::ZoomOut},
    {KeyPress::Key::Left, 0, ZoomKey::PanLeft},    {KeyPress::Key::Right, 0, ZoomKey::PanRight},
    {KeyPress::Key::Up, 0, ZoomKey::PanUp},        {KeyPress::Key::Down, 0, ZoomKey::PanDown},
    {KeyPress::Key::Character, '0', ZoomKey::Reset},
};

std::optional<KeyAction> zoomAction(const WindowDesign& design, const KeyPress& press, int focused) {
  // Without Ctrl, with Alt, or with an edit box focused, no zoom applies, and the key falls
  // through to the later rules.
  if (!press.ctrl || press.alt || focusedIsEditBox(design, focused)) return std::nullopt;
  const int box = pictureBoxOf(design);
  // 0 means the design has no picture box, so the zoom keys do nothing special.
  if (box == 0) return std::nullopt;
  for (const ZoomKeyRule& rule : kZoomKeyRules) {
    // Character rules must also match the character, so only Ctrl+0 resets; Ctrl+5 falls through.
    if (rule.key == press.key && (rule.key != KeyPress::Key::Character || rule.character == press.character)) {
      // Shift is carried along and only enlarges an arrow's step.
      return KeyAction{KeyAction::Kind::Zoom, box, rule.zoomKey, press.shift};
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<int> tabOrder(const WindowDesign& design) {
  std::vector<const ControlDesign*> stops;
  for (const ControlDesign& control : design.controls) {
    // Controls placed at kNoPlace are never stops: on the main window, its labels, badge, picture
    // box, group box and file dialog.
    if (control.tabOrder != kNoPlace) stops.push_back(&control);
  }
  // A stable sort keeps design order among equal places. The main window gives open, save,
  // nudgeRight, nudgeLeft, nudgeUp, nudgeDown, contact.
  std::stable_sort(stops.begin(), stops.end(), [](auto* a, auto* b) { return a->tabOrder < b->tabOrder; });
  std::vector<int> order;
  for (const ControlDesign* control : stops) order.push_back(control->id);
  return order;
}

int nextTabStop(const WindowDesign& design, int focused, bool forward,
                const ControlAvailable& available) {
  const std::vector<int> order = tabOrder(design);
  const int count = static_cast<int>(order.size());
  if (count == 0) return 0;
  const auto at = std::find(order.begin(), order.end(), focused);
  int start;
  if (at != order.end()) {
    start = static_cast<int>(at - order.begin());
  } else {
    start = forward ? count - 1 : 0;  // so that the first step lands on the first (last) stop
  }
  // Stepping back by count - 1 is stepping back by one modulo count, and it keeps the index
  // non-negative. With 7 stops and open focused at index 0, Shift+Tab tries (0 + 6) % 7 = 6, which
  // is contact.
  const int step = forward ? 1 : count - 1;
  // Each stop is tried at most once, focused itself last at i == count, so a lone available stop
  // keeps the focus; 0 when no stop is available.
  for (int i = 1; i <= count; ++i) {
    const int candidate = order[static_cast<std::size_t>((start + step * i) % count)];
    if (available(candidate)) return candidate;
  }
  return 0;
}

char mnemonicOf(std::string_view text) {
  // The bound stops one short of the end, so a trailing "&" marks nothing.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    // "&&" is skipped as a pair: "A&&B&C" gives 'C'.
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return text[i + 1];
  }
  return 0;
}

int mnemonicTarget(const WindowDesign& design, char character, const ControlAvailable& available) {
  if (character == 0) return 0;
  for (const ControlDesign& control : design.controls) {
    if (!takesMnemonics(control.kind)) continue;
    const char mnemonic = mnemonicOf(control.text);
    // The first match in design order wins, and later buttons with the same mnemonic are never
    // reached.
    if (mnemonic != 0 && lowerAscii(mnemonic) == lowerAscii(character) && available(control.id)) return control.id;
  }
  return 0;
}

bool controlKeepsEnter(const ControlDesign& control) {
  return control.kind == ControlKind::EditBox;
}

KeyAction decideKey(const WindowDesign& design, const KeyPress& press, int focused,
                    const ControlAvailable& available) {
  using Kind = KeyAction::Kind;
  // These window-wide actions come before the per-key rules, so Ctrl+V, Shift+Insert and Ctrl+C
  // never reach them on a window that binds paste or copy.
  if (pastesPicture(design, press, focused)) return {Kind::Paste};
  if (copiesAvatar(design, press, focused)) return {Kind::Copy};
  if (const std::optional<KeyAction> zoom = zoomAction(design, press, focused)) return *zoom;
  switch (press.key) {
    case KeyPress::Key::Tab: {
      // Ctrl+Tab and Alt+Tab pass on.
      if (press.ctrl || press.alt) return {};
      const int target = nextTabStop(design, focused, !press.shift, available);
      // With no stop available, Tab is used up and the focus stays where it is.
      return target != 0 ? KeyAction{Kind::MoveFocus, target} : KeyAction{Kind::Swallow};
    }
    case KeyPress::Key::Escape:
      if (press.shift || press.ctrl || press.alt) return {};
      return {Kind::Close};
    case KeyPress::Key::Enter: {
      if (press.alt) return {};
      // In an edit box Enter passes on to the control; anywhere else it is used up.
      if (design.hasControl(focused) && controlKeepsEnter(design.control(focused))) return {};
      // No default button: Enter neither clicks nor moves anything.
      return {Kind::Swallow};
    }
    case KeyPress::Key::Character: {
      // Only Alt alone triggers a mnemonic: on the main window Alt+D clicks open and Alt+V clicks
      // save. An unmatched Alt key passes on to the system.
      if (!press.alt || press.ctrl || press.shift) return {};
      const int target = mnemonicTarget(design, press.character, available);
      return target != 0 ? KeyAction{Kind::Click, target} : KeyAction{};
    }
    // Without the zoom rules above, these keys pass on to the focused control.
    case KeyPress::Key::Insert:
    case KeyPress::Key::Plus:
    case KeyPress::Key::Minus:
    case KeyPress::Key::Left:
    case KeyPress::Key::Right:
    case KeyPress::Key::Up:
    case KeyPress::Key::Down:
    case KeyPress::Key::Other:
      break;
  }
  return {};
}

}  // namespace moxilo
