#include "ui/picture_box_win.h"

#include <windowsx.h>

#include "ui/box_tooltip_win.h"
#include "ui/picture_view_win.h"

namespace moxilo {

PictureBox* PictureBox::create(HWND parent, int id, const RECT& bounds, bool visible) {
  HWND window = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_CLIPCHILDREN | (visible ? WS_VISIBLE : 0),
                                bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                                parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleW(nullptr), nullptr);
  return from(window);
}

PictureBox::PictureBox(HWND window, const CREATESTRUCTW&)
    : WindowObject(window),
      background_(CreateSolidBrush(GetSysColor(COLOR_BTNFACE))),
      view_(std::make_unique<PictureView>(window)) {}

PictureBox::~PictureBox() = default;

void PictureBox::setPictureBytes(ByteBuffer bytes) {
  bytes_ = std::make_shared<const ByteBuffer>(std::move(bytes));
  view_->show(bytes_);
  activateBoxTooltip(tooltip_, view_->zoomable());
  InvalidateRect(window(), nullptr, TRUE);
}

void PictureBox::wheel(int delta, POINT screen) {
  ScreenToClient(window(), &screen);
  view_->wheel(delta, PointF{static_cast<double>(screen.x), static_cast<double>(screen.y)});
}

void PictureBox::zoomKey(ZoomKey key, bool shift) { view_->key(key, shift); }

void PictureBox::paint(HDC dc) {
  RECT client;
  GetClientRect(window(), &client);
  FillRect(dc, &client, background_ ? background_.get() : GetSysColorBrush(COLOR_BTNFACE));
  view_->paint(dc);
}

// The drag holds the mouse, so the picture follows it out of the box too.
void PictureBox::onLeftDown(POINT point) {
  if (!view_->zoomable()) return;
  SetCapture(window());
  dragging_ = true;
  dragFrom_ = point;
}

// The picture moves as far as the mouse did, in box pixels; the first move
// of a stretched picture zooms it first.
void PictureBox::onMouseMove(POINT point) {
  if (!dragging_) return;
  const int dx = point.x - dragFrom_.x;
  const int dy = point.y - dragFrom_.y;
  if (dx == 0 && dy == 0) return;
  dragFrom_ = point;
  view_->pan(dx, dy);
}

// Over the picture itself (not the Badge, whose own message comes here too).
bool PictureBox::onSetCursor(HWND under, int hit) {
  if (under != window() || hit != HTCLIENT || !view_->zoomable()) return false;
  SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_SIZEALL)));
  return true;
}

LRESULT PictureBox::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_CREATE:
      tooltip_ = createBoxTooltip(window());
      return 0;
    case WM_MOUSEWHEEL:
      wheel(GET_WHEEL_DELTA_WPARAM(wParam), point);
      return 0;
    case WM_LBUTTONDOWN:
      onLeftDown(point);
      return 0;
    case WM_MOUSEMOVE:
      onMouseMove(point);
      return 0;
    case WM_LBUTTONUP:
      // The release's own point counts: the move to it may have come with it.
      onMouseMove(point);
      if (dragging_) ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED:
      dragging_ = false;
      return 0;
    case WM_LBUTTONDBLCLK:
      view_->reset();
      return 0;
    case WM_SETCURSOR:
      if (onSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam))) return TRUE;
      return defaultHandling(message, wParam, lParam);
    default:
      return defaultHandling(message, wParam, lParam);
  }
}

}  // namespace moxilo
