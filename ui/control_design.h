#pragma once
// What the window builder makes a window from: the window's settings and its
// controls in design order. Platform-free data.
#include <cstdint>
#include <optional>

#include "ui/file_dialog_settings.h"

namespace moxilo {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend constexpr bool operator==(Rgb, Rgb) = default;
};

// No colour of its own: the system's button-face colour.
inline constexpr std::optional<Rgb> kDefaultColour = std::nullopt;

enum class FontQuality { Default, Proof };

struct FontDesign {
  const char* face;
  int height;  // negative: character height in pixels
  int weight;
  FontQuality quality;
};

enum class StartPosition { Centred };
enum class BorderStyle { FixedSingle };

struct WindowSettings {
  const char* title;
  int width;  // outer size, frame and title bar included
  int height;
  StartPosition startPosition;
  BorderStyle borderStyle;
  bool controlBox;
  bool minimizeButton;
  bool maximizeButton;
  bool movable;
  bool alwaysOnTop;
  bool showInTaskbar;
  bool escCloses;
  bool enterMovesFocus;
  std::optional<Rgb> backgroundColor;
  bool startsVisible;
  int icon;  // the icon resource the window shows, big and small
  // Files dropped on it and the clipboard's picture (Ctrl+V, Shift+Insert)
  // go to its picture box.
  bool takesPictures = false;
  // No font: the system's default GUI font.
};

enum class ControlKind { Label, Button, ImageButton, FileDialog, PictureBox, GroupBox, EditBox };

struct EditSettings {
  bool multiLine;
  bool readOnly;
  bool hideSelection;
  bool wrap;  // no horizontal scrolling: long lines wrap
  bool scrollBars;
};

// The window itself in a control's `parent`.
inline constexpr int kWindowItself = 0;

// A control's id is its 1-based number in design order.
struct ControlDesign {
  const char* name;
  ControlKind kind;
  int parent;  // kWindowItself or the id of a container control
  int left;
  int top;
  int width;
  int height;
  bool visible;
  bool enabled;
  bool tabStop;
  const char* text;  // "" for none
  const FontDesign* font = nullptr;  // null: the system's default GUI font
  std::optional<Rgb> backgroundColor = kDefaultColour;
  std::optional<Rgb> textColor = std::nullopt;  // null: black
  bool border = false;  // labels: thin frame; edit boxes: sunken client edge
  EditSettings edit{};
  int picture = 0;                                     // image buttons: an RCDATA resource (BMP file)
  std::optional<Rgb> transparentColor = std::nullopt;  // image buttons
  const FileDialogSettings* fileDialog = nullptr;      // file dialog components
};

// Containers hold other controls: a group box and a picture box.
inline bool isContainer(ControlKind kind) {
  return kind == ControlKind::GroupBox || kind == ControlKind::PictureBox;
}

}  // namespace moxilo
