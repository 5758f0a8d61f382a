// Turns window settings and control designs into the native window and its
// controls.
#include "ui/window_builder_win.h"

#include <algorithm>

#include "base/code_page_win.h"
#include "base/colour_win.h"
#include "base/embedded_resource_win.h"
#include "ui/chinese_font_win.h"
#include "ui/image_button_win.h"
#include "ui/label_win.h"
#include "ui/picture_box_win.h"

namespace moxilo {
namespace {

// The window system's big and small icon sizes, at which every window shows
// its icon.
constexpr int kBigIconSize = 32;
constexpr int kSmallIconSize = 16;

bool registerControlClasses(HINSTANCE instance) {
  // The function-local static registers all three classes only once, on the first call. If any
  // registration fails, the false result is kept and every later build fails too. The && chain
  // stops at the first failure.
  static const bool registered = Label::registerClass(instance) && PictureBox::registerClass(instance, PictureBox::kClassStyle) &&
                                 ImageButton::registerClass(instance);
  return registered;
}

// Fixed single border: a caption and a thin border that cannot be dragged,
// and the close box.
constexpr DWORD kWindowStyle = WS_CAPTION | WS_CLIPCHILDREN | WS_SYSMENU;
// A multi-line edit box that scrolls down as lines are added and takes Enter as a new line.
constexpr DWORD kEditStyle = ES_LEFT | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;

HWND createStandardControl(const ControlDesign& control, const wchar_t* className, DWORD style, DWORD exStyle,
                           HWND parent, int id) {
  // The caller's style is added to, never replaced. A label with a border arrives as WS_BORDER and
  // leaves with WS_CHILD added, plus WS_VISIBLE when it is visible.
  style |= WS_CHILD;
  if (control.visible) style |= WS_VISIBLE;
  if (control.tabOrder != kNoPlace) style |= WS_TABSTOP;
  return CreateWindowExW(exStyle, className, windowsText(control.wideText), style, control.left, control.top,
                         control.width, control.height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleW(nullptr), nullptr);
}

// The picture box, image button and file dialog are never sent a font.
bool takesFont(ControlKind kind) {
  return kind == ControlKind::Label || kind == ControlKind::Button || kind == ControlKind::GroupBox ||
         kind == ControlKind::EditBox;
}

}  // namespace

// A linear search over the designs. When ids repeat, the first matching design wins; when none
// matches, the result is nullopt.
std::optional<std::size_t> BuiltControls::indexOf(int id) const {
  for (std::size_t i = 0; i < designs_.size(); ++i) {
    if (designs_[i].id == id) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> BuiltControls::indexOf(HWND control) const {
  // A null handle never matches, not even a control whose window failed or that has no window,
  // such as a file dialog.
  for (std::size_t i = 0; control != nullptr && i < controls_.size(); ++i) {
    if (controls_[i].window == control) return i;
  }
  return std::nullopt;
}

HWND BuiltControls::window(int id) const {
  const auto index = indexOf(id);
  return index ? controls_[*index].window : nullptr;
}

int BuiltControls::idOf(HWND control) const {
  const auto index = indexOf(control);
  return index ? designs_[*index].id : 0;
}

// Null for an unknown id or for a control that is not a file dialog.
FileDialog* BuiltControls::fileDialog(int id) const {
  const auto index = indexOf(id);
  return index ? controls_[*index].fileDialog.get() : nullptr;
}

// Only a control whose design has a background colour gets colours here. For any other control the
// result is null. Otherwise the text is set to black, the text background to the design colour,
// and the returned brush fills the rest.
HBRUSH BuiltControls::colour(HWND control, HDC dc) const {
  const auto index = indexOf(control);
  if (!index || !controls_[*index].background) return nullptr;
  const ControlDesign& design = designs_[*index];
  SetTextColor(dc, colourRefOf(Rgb{}));  // black
  SetBkColor(dc, colourRefOf(*design.backgroundColor));
  return controls_[*index].background.get();
}

// Fonts made here are kept in fonts_ because the controls only borrow the handle sent with
// WM_SETFONT. The default GUI font is used when the design has no font or when creating it fails.
HFONT BuiltControls::fontFor(const ControlDesign& design) {
  if (design.font == nullptr) return defaultGuiFont();
  const FontDesign& font = *design.font;
  ScopedFont made(CreateFontW(font.height, 0, 0, 0, font.weight, FALSE, FALSE, FALSE, designFontCharset(),
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                              PROOF_QUALITY,
                              DEFAULT_PITCH | FF_DONTCARE, windowsText(font.wideFace)));
  if (!made) return defaultGuiFont();
  const HFONT handle = made.get();
  fonts_.push_back(std::move(made));
  return handle;
}

// Makes control `index`; false when its window cannot be made.
bool BuiltControls::create(HWND window, std::size_t index) {
  const ControlDesign& design = designs_[index];
  Control& control = controls_[index];
  const int id = design.id;
  // A container named by id must already be built, which the rounds in buildControls ensure.
  // Otherwise the window lookup gives null and creation fails.
  HWND parent = design.parent == kWindowItself ? window : this->window(design.parent);
  if (parent == nullptr) return false;
  const RECT bounds{design.left, design.top, design.left + design.width, design.top + design.height};
  switch (design.kind) {
    case ControlKind::Label:
      control.window = createStandardControl(design, Label::kClassName, design.border ? WS_BORDER : 0, 0,
                                             parent, id);
      break;
    case ControlKind::Button:
      // Captions centred both ways; line breaks in the text are honoured.
      control.window = createStandardControl(design, L"BUTTON",
                                             BS_PUSHBUTTON | BS_MULTILINE | BS_CENTER | BS_VCENTER, 0, parent, id);
      break;
    case ControlKind::GroupBox:
      control.window = createStandardControl(design, L"BUTTON", BS_GROUPBOX | WS_CLIPCHILDREN, 0, parent, id);
      break;
    case ControlKind::EditBox:
      // On an edit box a border is the sunken client edge; on a label it is a plain WS_BORDER.
      control.window = createStandardControl(design, L"EDIT", kEditStyle,
                                             design.border ? WS_EX_CLIENTEDGE : 0, parent, id);
      break;
    case ControlKind::PictureBox:
      // The picture box object lives with its window, so only the handle is kept.
      if (PictureBox* box = PictureBox::create(parent, id, bounds, design.visible)) control.window = box->window();
      break;
    case ControlKind::ImageButton:
      control.window = ImageButton::create(parent, id, bounds, design.visible, embeddedResource(design.picture),
                                           pixelOf(design.transparentColor.value_or(Rgb{})));
      break;
    case ControlKind::FileDialog:
      // A component without a window of its own.
      control.fileDialog = std::make_unique<FileDialog>(window, design.wideText);
      // This returns before the steps below, which need a window: a file dialog gets no font,
      // brush or edit setup.
      return true;
  }
  // Every kind that has a window reaches this check, so one failed creation stops the whole build.
  if (control.window == nullptr) return false;
  if (takesFont(design.kind)) {
    SendMessageW(control.window, WM_SETFONT, reinterpret_cast<WPARAM>(fontFor(design)), FALSE);
  }
  // The brush stays with the control's entry, and colour() returns it for that control.
  if (design.backgroundColor) control.background.reset(CreateSolidBrush(colourRefOf(*design.backgroundColor)));
  if (design.kind == ControlKind::EditBox) {
    SendMessageW(control.window, EM_SETLIMITTEXT, 0, 0);  // the system's maximum
    // The caret is put at the start and scrolled into view, so a long initial text opens at its
    // first line.
    SendMessageW(control.window, EM_SETSEL, 0, 0);
    SendMessageW(control.window, EM_SCROLLCARET, 0, 0);
  }
  return true;
}

HWND createDesignedWindow(const WindowSettings& settings, const wchar_t* className, HWND owner, void* param) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  // Centred on the whole primary screen, worked out at each creation.
  const int left = (GetSystemMetrics(SM_CXSCREEN) - settings.width) / 2;
  // With a screen 1080 high and a window 600 high, top is 240. A window taller than the screen
  // gets a negative top.
  const int top = (GetSystemMetrics(SM_CYSCREEN) - settings.height) / 2;
  HWND window = CreateWindowExW(0, className, windowsText(settings.wideTitle), kWindowStyle, left, top, settings.width, settings.height, owner,
                                nullptr, instance, param);
  if (window == nullptr) return nullptr;
  RECT outer;
  GetWindowRect(window, &outer);
  // If the outer size after creation differs from the settings, the window is resized to that size
  // at the same centred place, so width and height always mean the outer size.
  if (outer.right - outer.left != settings.width || outer.bottom - outer.top != settings.height) {
    SetWindowPos(window, nullptr, left, top, settings.width, settings.height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Shared icons: the system keeps them, so nothing is destroyed.
  const auto loadIcon = [instance, &settings](int size) {
    return reinterpret_cast<LPARAM>(
        LoadImageW(instance, MAKEINTRESOURCEW(settings.icon), IMAGE_ICON, size, size, LR_SHARED));
  };
  SendMessageW(window, WM_SETICON, ICON_BIG, loadIcon(kBigIconSize));
  SendMessageW(window, WM_SETICON, ICON_SMALL, loadIcon(kSmallIconSize));
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(defaultGuiFont()), FALSE);
  return window;
}

bool buildControls(HWND window, std::span<const ControlDesign> designs, BuiltControls& built) {
  if (!registerControlClasses(GetModuleHandleW(nullptr))) return false;
  // These are set before any control is created, because create and indexOf look up containers
  // through designs_ and controls_.
  built.designs_ = designs;
  built.controls_.clear();
  built.controls_.resize(designs.size());
  // Containers are made before what they hold: each round makes the controls
  // whose container is there (the design is checked to have no loop).
  std::vector<bool> made(designs.size(), false);
  // For example, with A inside B inside the window, listed as A then B: round one skips A and
  // makes B, and round two makes A.
  for (std::size_t left = designs.size(); left > 0;) {
    const std::size_t before = left;
    for (std::size_t i = 0; i < designs.size(); ++i) {
      if (made[i]) continue;
      if (designs[i].parent != kWindowItself) {
        const auto container = built.indexOf(designs[i].parent);
        // A parent id that matches no design fails the build at once.
        if (!container) return false;
        if (!made[*container]) continue;
      }
      if (!built.create(window, i)) return false;
      made[i] = true;
      --left;
    }
    // A round that makes nothing means some container can never be made, so the build fails
    // instead of looping forever.
    if (left == before) return false;
  }
  // Then each container's stack: from the last place up, each put on top.
  std::vector<std::size_t> stack(designs.size());
  for (std::size_t i = 0; i < stack.size(); ++i) stack[i] = i;
  // Stable: should two places ever be equal, design order decides, the same on every run.
  std::stable_sort(stack.begin(), stack.end(), [&](std::size_t a, std::size_t b) {
    // The highest place comes first and each control is then put on top in turn. For places 2, 0,
    // 1 the controls are raised in the order 2, 1, 0, which leaves place 0 on top.
    return designs[a].zOrder > designs[b].zOrder;
  });
  for (std::size_t i : stack) {
    if (HWND control = built.controls_[i].window) {
      // HWND_TOP only reorders a window among its siblings, so each container's children form
      // their own stack. File dialogs have no window and are skipped.
      SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
  return true;
}

}  // namespace moxilo
