#pragma once
// What a window does with a key press before the focused control sees it: tab
// order, mnemonics, Esc and Enter, paste and copy, and the keys that zoom and pan the
// picture of a window with a picture box, decided from the window's design.
// Platform-free; the Windows side reads the key and carries the action out.
#include <functional>
#include <string_view>
#include <vector>

#include "app/window_design.h"
#include "picture/zoom/zoom_view.h"

namespace moxilo {

struct KeyPress {
  // Plus and Minus: the main keyboard's = and - keys and the numeric pad's + and -.
  enum class Key { Tab, Escape, Enter, Insert, Character, Plus, Minus, Left, Right, Up, Down, Other };
  Key key = Key::Other;
  char character = 0;  // Key::Character: an ASCII letter or digit
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

struct KeyAction {
  enum class Kind {
    PassOn,     // the focused control or the system handles the key
    Swallow,    // used up, nothing happens
    MoveFocus,  // focus `control`
    Click,      // run `control`'s clicked event, focus unchanged
    Close,      // close the window as its close box does
    Paste,      // run the window's pasted event
    Copy,       // run the window's copied event
    Zoom,       // `zoomKey` to the picture box `control`
  };
  Kind kind = Kind::PassOn;
  int control = 0;
  ZoomKey zoomKey = ZoomKey::Reset;  // Kind::Zoom
  bool shift = false;                // Kind::Zoom: an arrow's bigger step
};

// Whether a control's window is visible and enabled right now.
using ControlAvailable = std::function<bool(int id)>;

// The Tab stops in Tab order: by their place in it (ControlDesign::tabOrder).
std::vector<int> tabOrder(const WindowDesign& design);

// The next (or previous) available tab stop after `focused`, wrapping around;
// from a control outside the order, the first (or last). 0 when none is available.
int nextTabStop(const WindowDesign& design, int focused, bool forward,
                const ControlAvailable& available);

// The character that follows the first single "&" of a text ("&&" shows an
// ampersand and marks nothing); 0 when there is none.
char mnemonicOf(std::string_view text);

// The first available control in design order that takes mnemonics (buttons)
// and whose mnemonic is `character` in either case; 0 when none.
int mnemonicTarget(const WindowDesign& design, char character, const ControlAvailable& available);

// Whether the control keeps Enter for itself: a multi-line edit box that can
// be changed inserts a line break.
bool controlKeepsEnter(const ControlDesign& control);

// The window's decision for a key press aimed at `focused` (0: the window
// itself or no control).
KeyAction decideKey(const WindowDesign& design, const KeyPress& press, int focused,
                    const ControlAvailable& available);

}  // namespace moxilo
