#include "ui/picture_box_win.h"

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

PictureBox::~PictureBox() {
  view_.reset();  // stops an animation, which points into bytes_
}

void PictureBox::setPictureBytes(ByteBuffer bytes) {
  // The view stops its animation (still reading the old bytes) before it looks
  // at the new ones; moving them in keeps their storage where the view saw it.
  view_->show(bytes);
  bytes_ = std::move(bytes);
  InvalidateRect(window(), nullptr, TRUE);
}

void PictureBox::paint(HDC dc) {
  RECT client;
  GetClientRect(window(), &client);
  FillRect(dc, &client, background_ ? background_.get() : GetSysColorBrush(COLOR_BTNFACE));
  view_->paint(dc);
}

// Painting is all the box does itself.
LRESULT PictureBox::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  return defaultHandling(message, wParam, lParam);
}

}  // namespace moxilo
