#pragma once
// The image button, such as 图形按钮1 (the Badge): a window of our own class
// that paints its picture through an off-screen image of its size and cuts the
// transparent colour out of its window shape, so clicks there reach the window
// below.
#include <windows.h>

#include "base/byte_buffer.h"
#include "base/scoped_gdi_win.h"
#include "picture/pixel.h"
#include "picture/still_image.h"
#include "ui/window_object_win.h"

namespace moxilo {

class ImageButton : public WindowObject<ImageButton> {
 public:
  static constexpr wchar_t kClassName[] = L"MoxiloImageButton";

  // Creates the button as child `id` of `parent`. `picture` is decoded with the
  // still-image rules of BMP files; `transparent` (0x00RRGGBB) is cut out of the
  // shape. Null when the window cannot be made.
  static HWND create(HWND parent, int id, const RECT& bounds, bool visible, ByteSpan picture,
                     Pixel transparent);

  // Black, with the picture unscaled at the top-left corner.
  void paint(HDC target) const;

 private:
  friend class WindowObject<ImageButton>;
  ImageButton(HWND window, const CREATESTRUCTW& create);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  ScopedBitmap makeBitmap() const;
  void rebuildShape() const;

  Pixel transparent_ = 0;
  StillImage picture_;
  ScopedBitmap bitmap_;
};

}  // namespace moxilo
