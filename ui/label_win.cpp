/*
 * Paints the label control itself and handles the font and text messages so that each change
 * repaints it. The font from WM_SETFONT is only borrowed, and the default GUI font is used until
 * one arrives.
 */
#include "ui/label_win.h"

#include <string>

#include "ui/chinese_font_win.h"

namespace moxilo {

void Label::paint(HDC dc) {
  RECT client;
  GetClientRect(window(), &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  // One character more than the length leaves room for the terminating null that GetWindowTextW
  // writes. The count it returns, not the buffer size, limits what is drawn.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window())) + 1, L'\0');
  const int length = GetWindowTextW(window(), text.data(), static_cast<int>(text.size()));
  ScopedSelect selectFont(dc, font_ ? font_ : defaultGuiFont());
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, text.c_str(), length, &client, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOCLIP);
}

LRESULT Label::onSetFont(HFONT font, bool redraw) {
  font_ = font;
  if (redraw) InvalidateRect(window(), nullptr, TRUE);
  return 0;
}

LRESULT Label::onSetText(WPARAM wParam, LPARAM lParam) {
  // The default handler stores the new text first, so the repaint reads the new text.
  const LRESULT result = defaultHandling(WM_SETTEXT, wParam, lParam);
  InvalidateRect(window(), nullptr, TRUE);
  return result;
}

LRESULT Label::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFONT:
      return onSetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_SETTEXT:
      return onSetText(wParam, lParam);
    default:
      return defaultHandling(message, wParam, lParam);
  }
}

}  // namespace moxilo
