#pragma once
// The label control: one line of text, left-aligned and vertically centred,
// on the button-face colour inside the system's thin border.
#include <windows.h>

#include "ui/window_object_win.h"

namespace moxilo {

class Label : public WindowObject<Label> {
 public:
  static constexpr wchar_t kClassName[] = L"MoxiloLabel";

  void paint(HDC dc);

 private:
  friend class WindowObject<Label>;
  Label(HWND window, const CREATESTRUCTW&) : WindowObject(window) {}
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT onSetFont(HFONT font, bool redraw);
  LRESULT onSetText(WPARAM wParam, LPARAM lParam);

  HFONT font_ = nullptr;  // set by WM_SETFONT; not owned
};

}  // namespace moxilo
