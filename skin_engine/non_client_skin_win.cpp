// The non-client skin: a subclass of top-level windows with a caption that paints
// their border, caption and close box, fills their background with the face
// colour and keeps the Aero shadow beside them. The non-client metrics stay the
// system's: WM_NCCALCSIZE is never touched.
#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include <string>

#include "base/scoped_gdi_win.h"
#include "skin_engine/aero_shadow_win.h"
#include "skin_engine/desktop_composition_win.h"
#include "skin_engine/non_client_painter_win.h"
#include "skin_engine/skin_engine_win.h"
#include "skin_engine/skin_subclass_win.h"
#include "skin_engine/window_skinner_win.h"

namespace moxilo::skin_engine {
namespace {

// Undocumented messages with which themed systems paint the caption and border
// outside WM_NCPAINT; a skinned non-client area must not let them through.
constexpr UINT kThemedDrawCaption = 0x00AE;
constexpr UINT kThemedDrawBorder = 0x00AF;
// The lParam of WM_NCACTIVATE that keeps the default handler from drawing its
// own caption on an unthemed desktop, while it still records the new state.
constexpr LPARAM kNcActivateWithoutPainting = -1;
// The class of the system's dialog boxes.
constexpr wchar_t kDialogClass[] = L"#32770";

HICON windowIcon(HWND window) {
  const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
  if (exStyle & (WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW)) return nullptr;
  for (WPARAM kind : {ICON_SMALL, ICON_SMALL2, ICON_BIG}) {
    if (auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, kind, 0))) return icon;
  }
  if (auto icon = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICONSM))) return icon;
  return reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON));
}

bool sameLayout(const NonClientLayout& a, const NonClientLayout& b) {
  return a.window.cx == b.window.cx && a.window.cy == b.window.cy && EqualRect(&a.client, &b.client) &&
         EqualRect(&a.caption, &b.caption) && EqualRect(&a.icon, &b.icon) && EqualRect(&a.closeBox, &b.closeBox);
}

POINT toWindowPoint(HWND window, POINT screen) {
  RECT outer{};
  GetWindowRect(window, &outer);
  return {screen.x - outer.left, screen.y - outer.top};
}

POINT clientToScreenPoint(HWND window, LPARAM clientPoint) {
  POINT screen{GET_X_LPARAM(clientPoint), GET_Y_LPARAM(clientPoint)};
  ClientToScreen(window, &screen);
  return screen;
}

// The box that closes is the box that paintNonClientArea draws: both come from computeNonClientLayout.
bool inCloseBox(HWND window, POINT windowPoint) {
  const NonClientLayout layout = computeNonClientLayout(window, false);
  return PtInRect(&layout.closeBox, windowPoint) != FALSE;
}

bool pointerOnCloseBox(HWND window) {
  POINT cursor{};
  GetCursorPos(&cursor);
  return inCloseBox(window, toWindowPoint(window, cursor));
}

bool isDialogChildForBackground(HWND child) {
  const WindowClassName name(child);
  return name.is(L"Static") || name.is(L"Button");
}

class NonClientSkin {
 public:
  static constexpr UINT_PTR kSubclassId = 0x5348;

  explicit NonClientSkin(HWND window)
      : window_(window),
        shadow_(window),
        dialog_(WindowClassName(window).is(kDialogClass)),
        active_(GetActiveWindow() == window) {}
  ~NonClientSkin() { forgetSkinnedWindow(window_); }
  NonClientSkin(const NonClientSkin&) = delete;
  NonClientSkin& operator=(const NonClientSkin&) = delete;

  Handled onMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  // Messages that concern the whole window, skinnable non-client area or not.
  Handled onWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, const SkinTheme& theme);
  Handled onEraseBackground(HDC dc, const SkinTheme& theme);
  Handled onCtlColorDialog(const SkinTheme& theme);
  Handled onCtlColorStatic(HDC dc, HWND control, const SkinTheme& theme);
  Handled onPlacementChanged(UINT message, WPARAM wParam, LPARAM lParam, const SkinTheme& theme);
  Handled onDestroy();
  Handled onCompositionChanged();
  Handled onRefresh(const SkinTheme& theme);

  // Messages of the non-client area, for windows whose caption and border the engine paints.
  Handled onNonClientMessage(UINT message, WPARAM wParam, LPARAM lParam, const SkinTheme& theme);
  Handled onNcPaint(const SkinTheme& theme);
  Handled onNcActivate(UINT message, WPARAM wParam, const SkinTheme& theme);
  Handled onTitleOrIconChange(UINT message, WPARAM wParam, LPARAM lParam, const SkinTheme& theme);
  Handled onNcHitTest(UINT message, WPARAM wParam, LPARAM lParam);
  Handled onNcMouseMove(WPARAM hit, const SkinTheme& theme);
  Handled onNcMouseLeave(const SkinTheme& theme);
  Handled onNcLeftButtonDown(WPARAM hit, const SkinTheme& theme);
  Handled onMouseMove(LPARAM clientPoint, const SkinTheme& theme);
  Handled onLeftButtonUp(LPARAM clientPoint);
  Handled onCaptureChanged(const SkinTheme& theme);

  void paintNonClient(const SkinTheme& theme);
  void setCloseState(const SkinTheme& theme, bool hot, bool pressed);
  void forgetLeftPointer();
  void followWithShadow(const SkinTheme& theme);
  bool inCloseBoxAt(LPARAM clientPoint) const {
    return inCloseBox(window_, toWindowPoint(window_, clientToScreenPoint(window_, clientPoint)));
  }

  HWND window_;
  AeroShadow shadow_;
  bool dialog_;
  bool active_;
  bool closeHot_ = false;
  bool closePressed_ = false;
  bool tracking_ = false;
  // The mouse is captured by a press on the close box, until its release.
  bool closeCaptured_ = false;
  // Title and icon, read again only after WM_SETTEXT, WM_SETICON or a
  // refresh: asking the window on every paint costs more than the painting.
  bool contentKnown_ = false;
  std::wstring title_;
  HICON icon_ = nullptr;
  // The last rendered non-client area, reused while nothing it shows has changed.
  DibCanvas canvas_;
  NonClientLook rendered_;
  unsigned renderedTheme_ = 0;
  NonClientLayout renderedLayout_;
};

Handled NonClientSkin::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const ThemePtr theme = currentTheme();
  if (!theme) return kNotHandled;
  if (message == WM_SETTEXT || message == WM_SETICON) contentKnown_ = false;
  if (const Handled result = onWindowMessage(message, wParam, lParam, *theme)) return result;
  if (!isNonClientAreaSkinnable(window_)) return kNotHandled;
  return onNonClientMessage(message, wParam, lParam, *theme);
}

Handled NonClientSkin::onWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, const SkinTheme& theme) {
  switch (message) {
    case WM_ERASEBKGND: return onEraseBackground(reinterpret_cast<HDC>(wParam), theme);
    case WM_CTLCOLORDLG: return onCtlColorDialog(theme);
    case WM_CTLCOLORSTATIC:
      return onCtlColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), theme);
    case WM_WINDOWPOSCHANGED:
    case WM_SHOWWINDOW: return onPlacementChanged(message, wParam, lParam, theme);
    case WM_DESTROY: return onDestroy();
    case WM_DWMCOMPOSITIONCHANGED: return onCompositionChanged();
    default: return message == refreshMessage() ? onRefresh(theme) : kNotHandled;
  }
}

Handled NonClientSkin::onNonClientMessage(UINT message, WPARAM wParam, LPARAM lParam, const SkinTheme& theme) {
  switch (message) {
    case WM_NCPAINT: return onNcPaint(theme);
    case WM_NCACTIVATE: return onNcActivate(message, wParam, theme);
    case WM_SETTEXT:
    case WM_SETICON: return onTitleOrIconChange(message, wParam, lParam, theme);
    case kThemedDrawCaption:
    case kThemedDrawBorder: return 0;
    case WM_NCHITTEST: return onNcHitTest(message, wParam, lParam);
    case WM_NCMOUSEMOVE: return onNcMouseMove(wParam, theme);
    case WM_NCMOUSELEAVE: return onNcMouseLeave(theme);
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: return onNcLeftButtonDown(wParam, theme);
    case WM_MOUSEMOVE: return onMouseMove(lParam, theme);
    case WM_LBUTTONUP: return onLeftButtonUp(lParam);
    case WM_CAPTURECHANGED: return onCaptureChanged(theme);
    default: return kNotHandled;
  }
}

Handled NonClientSkin::onEraseBackground(HDC dc, const SkinTheme& theme) {
  RECT client{};
  GetClientRect(window_, &client);
  FillRect(dc, &client, theme.faceBrush());
  return 1;
}

Handled NonClientSkin::onCtlColorDialog(const SkinTheme& theme) {
  if (!dialog_) return kNotHandled;
  return reinterpret_cast<LRESULT>(theme.faceBrush());
}

// Only in dialogs: the program's own windows colour their controls themselves.
Handled NonClientSkin::onCtlColorStatic(HDC dc, HWND control, const SkinTheme& theme) {
  if (!dialog_ || !isDialogChildForBackground(control)) return kNotHandled;
  SetBkColor(dc, colourRefOf(theme.skin().face));
  SetTextColor(dc, colourRefOf(theme.skin().text));
  return reinterpret_cast<LRESULT>(theme.faceBrush());
}

Handled NonClientSkin::onPlacementChanged(UINT message, WPARAM wParam, LPARAM lParam, const SkinTheme& theme) {
  const LRESULT result = DefSubclassProc(window_, message, wParam, lParam);
  followWithShadow(theme);
  return result;
}

Handled NonClientSkin::onDestroy() {
  shadow_.destroy();
  return kNotHandled;
}

Handled NonClientSkin::onCompositionChanged() {
  if (hasSkinnableNonClientArea(window_)) disableSystemNonClientRendering(window_);
  return kNotHandled;
}

Handled NonClientSkin::onRefresh(const SkinTheme& theme) {
  renderedTheme_ = 0;
  contentKnown_ = false;
  followWithShadow(theme);
  RedrawWindow(window_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  return 0;
}

Handled NonClientSkin::onNcPaint(const SkinTheme& theme) {
  forgetLeftPointer();
  paintNonClient(theme);
  return 0;
}

Handled NonClientSkin::onNcActivate(UINT message, WPARAM wParam, const SkinTheme& theme) {
  active_ = wParam != 0;
  forgetLeftPointer();
  // With visual styles on, the default handler draws the themed caption through
  // the messages that onMessage swallows; without them, the -1 stops it. The
  // window is never hidden for the call: hiding and showing it again costs the
  // window system a new surface each time (Wine lost memory and then crashed
  // in the file dialog that way).
  DefSubclassProc(window_, message, wParam, kNcActivateWithoutPainting);
  paintNonClient(theme);
  return TRUE;
}

Handled NonClientSkin::onTitleOrIconChange(UINT message, WPARAM wParam, LPARAM lParam, const SkinTheme& theme) {
  const LRESULT result = DefSubclassProc(window_, message, wParam, lParam);
  contentKnown_ = false;
  paintNonClient(theme);
  return result;
}

Handled NonClientSkin::onNcHitTest(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT hit = DefSubclassProc(window_, message, wParam, lParam);
  if (inCloseBox(window_, toWindowPoint(window_, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))) return HTCLOSE;
  // The system's own buttons lie elsewhere; the skin shows none there.
  const bool systemButton = hit == HTCLOSE || hit == HTMINBUTTON || hit == HTMAXBUTTON || hit == HTHELP;
  return systemButton ? HTCAPTION : hit;
}

Handled NonClientSkin::onNcMouseMove(WPARAM hit, const SkinTheme& theme) {
  if (!tracking_) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE | TME_NONCLIENT, window_, 0};
    tracking_ = TrackMouseEvent(&track) != FALSE;
  }
  if (!closeCaptured_) setCloseState(theme, hit == HTCLOSE, false);
  return kNotHandled;
}

Handled NonClientSkin::onNcMouseLeave(const SkinTheme& theme) {
  tracking_ = false;
  if (!closeCaptured_) setCloseState(theme, false, false);
  return kNotHandled;
}

// Like a push button: pressed while the pointer stays on the box, and only a
// release on the box closes.
Handled NonClientSkin::onNcLeftButtonDown(WPARAM hit, const SkinTheme& theme) {
  if (hit != HTCLOSE) return kNotHandled;
  SetCapture(window_);
  closeCaptured_ = GetCapture() == window_;
  setCloseState(theme, true, true);
  return 0;
}

Handled NonClientSkin::onMouseMove(LPARAM clientPoint, const SkinTheme& theme) {
  if (!closeCaptured_) return kNotHandled;
  const bool inside = inCloseBoxAt(clientPoint);
  setCloseState(theme, inside, inside);
  return 0;
}

Handled NonClientSkin::onLeftButtonUp(LPARAM clientPoint) {
  if (!closeCaptured_) return kNotHandled;
  const bool inside = inCloseBoxAt(clientPoint);
  ReleaseCapture();
  if (!inside) return 0;
  // The window, and this skin with it, may be gone after this; nothing of
  // either is touched afterwards.
  const POINT screen = clientToScreenPoint(window_, clientPoint);
  SendMessageW(window_, WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(screen.x, screen.y));
  return 0;
}

Handled NonClientSkin::onCaptureChanged(const SkinTheme& theme) {
  if (!closeCaptured_) return kNotHandled;
  closeCaptured_ = false;
  setCloseState(theme, pointerOnCloseBox(window_), false);
  return kNotHandled;
}

void NonClientSkin::paintNonClient(const SkinTheme& theme) {
  if (!IsWindowVisible(window_)) return;
  if (!contentKnown_) {
    title_ = windowText(window_);
    icon_ = windowIcon(window_);
    contentKnown_ = true;
  }
  NonClientLook look{active_, closeHot_, closePressed_, aeroEnabled(), title_, icon_};
  const NonClientLayout layout = computeNonClientLayout(window_, look.icon != nullptr);
  if (layout.window.cx <= 0 || layout.window.cy <= 0) return;
  if (!(look == rendered_) || renderedTheme_ != theme.id() || !sameLayout(layout, renderedLayout_) ||
      !canvas_.bitmap()) {
    if (!canvas_.resize(layout.window.cx, layout.window.cy)) return;
    paintNonClientArea(canvas_, layout, theme, look);
    rendered_ = std::move(look);
    renderedTheme_ = theme.id();
    renderedLayout_ = layout;
  }
  ScopedWindowDC dc(window_, ScopedWindowDC::Area::Window);
  if (!dc) return;
  // Four strips around the client area: cheaper than one copy through a clip.
  const RECT& c = layout.client;
  const RECT strips[4] = {{0, 0, layout.window.cx, c.top},
                          {0, c.top, c.left, c.bottom},
                          {c.right, c.top, layout.window.cx, c.bottom},
                          {0, c.bottom, layout.window.cx, layout.window.cy}};
  for (const RECT& strip : strips) {
    if (strip.right > strip.left && strip.bottom > strip.top) {
      BitBlt(dc.get(), strip.left, strip.top, strip.right - strip.left, strip.bottom - strip.top, canvas_.dc(),
             strip.left, strip.top, SRCCOPY);
    }
  }
}

void NonClientSkin::setCloseState(const SkinTheme& theme, bool hot, bool pressed) {
  if (closeHot_ == hot && closePressed_ == pressed) return;
  closeHot_ = hot;
  closePressed_ = pressed;
  paintNonClient(theme);
}

// The leave notice does not always come (the pointer may have moved on while
// another window was active), so paints that no mouse message asked for look
// where the pointer is. A pressed box stays pressed until the button is released.
void NonClientSkin::forgetLeftPointer() {
  if (!closeHot_ || closePressed_) return;
  closeHot_ = pointerOnCloseBox(window_);
}

void NonClientSkin::followWithShadow(const SkinTheme& theme) {
  if (aeroEnabled()) {
    shadow_.follow(theme);
  } else {
    shadow_.hide();
  }
}

}  // namespace

void attachNonClientSkin(HWND window) {
  if (!subclassWithSkin<NonClientSkin>(window)) return;
  rememberSkinnedWindow(window);
  if (hasSkinnableNonClientArea(window)) disableSystemNonClientRendering(window);
}

}  // namespace moxilo::skin_engine
