#pragma once
// What the window builder makes a window from: the window's settings and its
// controls in design order. Platform-free data.
#include <cstdint>
#include <optional>

#include "base/rgb.h"

// The design's texts are written once, as literals, and the compiler makes
// both forms of each: the GBK bytes that the platform-free code reads (the
// mnemonics) and its tests compare, and the UTF-16 that the windows show
// through the W calls, the same on every system language. Each macro fills a
// text and its UTF-16 twin; the literal may be several joined ones.
#define MOXILO_TEXT_PAIR(literal) literal, u"" literal
#define MOXILO_TITLE(literal) .title = literal, .wideTitle = u"" literal
#define MOXILO_CONTROL_TEXT(literal) .text = literal, .wideText = u"" literal

namespace moxilo {

// No colour of its own: the system's button-face colour.
inline constexpr std::optional<Rgb> kDefaultColour = std::nullopt;

struct FontDesign {
  const char* face;
  const char16_t* wideFace;
  int height;  // negative: character height in pixels
  int weight;  // drawn at proof quality: the face's own bitmaps where it has them
};

// Every window opens centred on the screen and visible, with a fixed single
// border, a caption that moves it and a close box (no minimise or maximise
// box), a taskbar button of its own unless modal, and closes with Esc.
struct WindowSettings {
  const char* title;
  const char16_t* wideTitle;
  int width;  // outer size, border and title bar included
  int height;
  int icon;  // the icon resource the window shows, big and small
  // No font: the system's default GUI font.
};

// An edit box is multi-line and editable: it wraps long lines, takes Enter,
// hides its selection without the focus and has no scroll bars.
enum class ControlKind { Label, Button, ImageButton, FileDialog, PictureBox, GroupBox, EditBox };

// The window itself in a control's `parent`; no control has this id.
inline constexpr int kWindowItself = 0;

// Where a control has no place: no Tab stop, or no window to stack.
inline constexpr int kNoPlace = 0;

// A control's id is a stable name, also its window's id; where it stands in the
// design table means nothing but the order in which mnemonics are looked up.
struct ControlDesign {
  int id;
  ControlKind kind;
  int parent;  // kWindowItself or the id of a container control
  int zOrder;  // among the controls of one container, 1 lies on top of 2
  int left;
  int top;
  int width;
  int height;
  bool visible;
  int tabOrder;  // the place in the Tab order, 1 first; kNoPlace for no Tab stop
  // "" for none; a file dialog's is its filter: "name|pattern|name|pattern...",
  // the first pair chosen when it opens.
  const char* text;
  const char16_t* wideText = u"";
  const FontDesign* font = nullptr;  // null: the system's default GUI font
  std::optional<Rgb> backgroundColor = kDefaultColour;
  bool border = false;  // labels: thin border; edit boxes: sunken client edge
  int picture = 0;                                     // image buttons: an RCDATA resource (BMP file)
  std::optional<Rgb> transparentColor = std::nullopt;  // image buttons
};

// Containers hold other controls: a group box and a picture box.
inline bool isContainer(ControlKind kind) {
  return kind == ControlKind::GroupBox || kind == ControlKind::PictureBox;
}

}  // namespace moxilo
