// The button skin: a subclass of standard Buttons that paints push buttons and
// group boxes in the skin. Only painting is taken over; the button's own mouse
// and keyboard handling (and so BN_CLICKED) stays with the original procedure.
// Other button kinds (check boxes, radio buttons, owner-drawn, picture
// buttons) keep their own look.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "base/scoped_gdi_win.h"
#include "skin_engine/control_painter_win.h"
#include "skin_engine/paint_tools_win.h"
#include "skin_engine/skin_engine_win.h"
#include "skin_engine/skin_subclass_win.h"
#include "skin_engine/window_skinner_win.h"

namespace moxilo::skin_engine {
namespace {

enum class ButtonKind { Other, Push, Group };

// Everything a button's picture depends on. While it stays the same, a paint
// is one copy from the cached picture.
struct ButtonPicture {
  unsigned theme = 0;
  ButtonKind kind = ButtonKind::Other;
  SIZE size{};
  ButtonLook look;
  bool disabled = false;
  unsigned content = 0;  // ButtonSkin::contentVersion_ when painted
  bool operator==(const ButtonPicture& o) const {
    return theme == o.theme && kind == o.kind && size.cx == o.size.cx && size.cy == o.size.cy &&
           look.hover == o.look.hover && look.pressed == o.look.pressed && look.focused == o.look.focused &&
           look.disabled == o.look.disabled && look.isDefault == o.look.isDefault && disabled == o.disabled &&
           content == o.content;
  }
};

ButtonKind buttonKind(HWND button) {
  const LONG_PTR style = GetWindowLongPtrW(button, GWL_STYLE);
  if (style & (BS_BITMAP | BS_ICON)) return ButtonKind::Other;
  switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON: return ButtonKind::Push;
    case BS_GROUPBOX: return ButtonKind::Group;
    default: return ButtonKind::Other;
  }
}

HFONT buttonFont(HWND button) {
  if (auto font = reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0))) return font;
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Child windows (the picture box inside the avatar group box) paint themselves.
void clipChildren(HWND parent, HDC dc) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    ExcludeClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
  }
}

// Messages after which the original procedure may have drawn the button in
// the system's look (some builds paint at once instead of invalidating).
bool changesLook(UINT message) {
  switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_SETFONT:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CAPTURECHANGED:
    case WM_UPDATEUISTATE:
    case BM_SETSTATE:
    case BM_SETSTYLE:
    case BM_SETCHECK:
      return true;
    default:
      return false;
  }
}

class ButtonSkin {
 public:
  static constexpr UINT_PTR kSubclassId = 0x5349;

  explicit ButtonSkin(HWND button) : button_(button) {}
  ButtonSkin(const ButtonSkin&) = delete;
  ButtonSkin& operator=(const ButtonSkin&) = delete;

  Handled onMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  Handled onPaint(ButtonKind kind, const SkinTheme& theme);
  Handled onPrintClient(HDC dc, ButtonKind kind, const SkinTheme& theme);
  Handled onMouseMove(UINT message, WPARAM wParam, LPARAM lParam, ButtonKind kind, const SkinTheme& theme);
  Handled onMouseLeave(UINT message, WPARAM wParam, LPARAM lParam, ButtonKind kind, const SkinTheme& theme);
  Handled onLookChange(UINT message, WPARAM wParam, LPARAM lParam, const SkinTheme& theme);

  ButtonPicture describe(ButtonKind kind, const SkinTheme& theme);
  void paint(HDC dc, ButtonKind kind, const SkinTheme& theme);
  void repaintNow(ButtonKind kind, const SkinTheme& theme);

  HWND button_;
  bool hover_ = false;
  // Text and font, read again only after WM_SETTEXT or WM_SETFONT: asking the
  // button for them on every paint costs more than the whole painting.
  bool contentKnown_ = false;
  unsigned contentVersion_ = 0;
  std::wstring text_;
  HFONT font_ = nullptr;
  ButtonPicture cached_;
  DibCanvas canvas_;
};

Handled ButtonSkin::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const ThemePtr theme = currentTheme();
  const ButtonKind kind = buttonKind(button_);
  if (!theme || kind == ButtonKind::Other) return kNotHandled;
  switch (message) {
    case WM_PAINT: return onPaint(kind, *theme);
    case WM_PRINTCLIENT: return onPrintClient(reinterpret_cast<HDC>(wParam), kind, *theme);
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEMOVE: return onMouseMove(message, wParam, lParam, kind, *theme);
    case WM_MOUSELEAVE: return onMouseLeave(message, wParam, lParam, kind, *theme);
    default: return changesLook(message) ? onLookChange(message, wParam, lParam, *theme) : kNotHandled;
  }
}

Handled ButtonSkin::onPaint(ButtonKind kind, const SkinTheme& theme) {
  ScopedPaint painting(button_);
  paint(painting.get(), kind, theme);
  return 0;
}

Handled ButtonSkin::onPrintClient(HDC dc, ButtonKind kind, const SkinTheme& theme) {
  paint(dc, kind, theme);
  return 0;
}

Handled ButtonSkin::onMouseMove(UINT message, WPARAM wParam, LPARAM lParam, ButtonKind kind, const SkinTheme& theme) {
  if (kind != ButtonKind::Push || hover_) return kNotHandled;
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, button_, 0};
  TrackMouseEvent(&track);
  hover_ = true;
  const LRESULT result = DefSubclassProc(button_, message, wParam, lParam);
  repaintNow(kind, theme);
  return result;
}

Handled ButtonSkin::onMouseLeave(UINT message, WPARAM wParam, LPARAM lParam, ButtonKind kind,
                                 const SkinTheme& theme) {
  hover_ = false;
  const LRESULT result = DefSubclassProc(button_, message, wParam, lParam);
  repaintNow(kind, theme);
  return result;
}

Handled ButtonSkin::onLookChange(UINT message, WPARAM wParam, LPARAM lParam, const SkinTheme& theme) {
  if (message == WM_SETTEXT || message == WM_SETFONT) contentKnown_ = false;
  // A click may have closed the window, and this skin with it: only a live
  // button is painted, and it is asked for its kind again (BM_SETSTYLE).
  const HWND button = button_;
  const LRESULT result = DefSubclassProc(button, message, wParam, lParam);
  if (IsWindow(button)) repaintNow(buttonKind(button), theme);
  return result;
}

ButtonPicture ButtonSkin::describe(ButtonKind kind, const SkinTheme& theme) {
  if (!contentKnown_) {
    text_ = windowText(button_);
    font_ = buttonFont(button_);
    contentKnown_ = true;
    ++contentVersion_;
  }
  RECT client{};
  GetClientRect(button_, &client);
  ButtonPicture picture;
  picture.theme = theme.id();
  picture.kind = kind;
  picture.size = {client.right, client.bottom};
  picture.disabled = !IsWindowEnabled(button_);
  picture.content = contentVersion_;
  if (kind == ButtonKind::Push) {
    if (hover_) {
      // As for the close box: the leave notice may not come, the pointer is asked.
      POINT cursor{};
      GetCursorPos(&cursor);
      hover_ = WindowFromPoint(cursor) == button_;
    }
    picture.look.hover = hover_;
    picture.look.pressed = (SendMessageW(button_, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    picture.look.focused = GetFocus() == button_;
    picture.look.disabled = picture.disabled;
    picture.look.isDefault = (GetWindowLongPtrW(button_, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  }
  return picture;
}

void ButtonSkin::paint(HDC dc, ButtonKind kind, const SkinTheme& theme) {
  ButtonPicture picture = describe(kind, theme);
  if (picture.size.cx <= 0 || picture.size.cy <= 0) return;
  if (!(picture == cached_) || !canvas_.bitmap()) {
    if (!canvas_.resize(picture.size.cx, picture.size.cy)) return;
    const RECT area{0, 0, picture.size.cx, picture.size.cy};
    const int length = static_cast<int>(text_.size());
    if (kind == ButtonKind::Group) {
      paintGroupBox(canvas_.dc(), area, theme, picture.disabled, text_.c_str(), length, font_);
    } else {
      paintPushButton(canvas_.dc(), area, theme, picture.look, text_.c_str(), length, font_);
    }
    GdiFlush();
    cached_ = picture;
  }
  if (kind == ButtonKind::Push) {
    BitBlt(dc, 0, 0, canvas_.width(), canvas_.height(), canvas_.dc(), 0, 0, SRCCOPY);
    return;
  }
  const int saved = SaveDC(dc);
  clipChildren(button_, dc);
  BitBlt(dc, 0, 0, canvas_.width(), canvas_.height(), canvas_.dc(), 0, 0, SRCCOPY);
  RestoreDC(dc, saved);
}

void ButtonSkin::repaintNow(ButtonKind kind, const SkinTheme& theme) {
  if (kind == ButtonKind::Other || !IsWindowVisible(button_)) return;
  ScopedWindowDC dc(button_);
  if (dc) paint(dc.get(), kind, theme);
}

}  // namespace

void attachButtonSkin(HWND button) { subclassWithSkin<ButtonSkin>(button); }

}  // namespace moxilo::skin_engine
