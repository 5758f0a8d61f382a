/*
 * Reads a window's client size and stretches a top-down 32-bit image onto a DC at a given size.
 */
#include "ui/draw_image_win.h"

#include "base/top_down_dib_win.h"

namespace moxilo {

Size clientSize(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return {client.right - client.left, client.bottom - client.top};
}

void drawImage(HDC dc, const StillImage& image, Size size) {
  if (image.pixels.empty()) return;
  const BITMAPINFO info = topDownDibInfo(image.size.width, image.size.height);
  // COLORONCOLOR deletes rows rather than blending them; the old mode is put back only if setting
  // succeeded, as 0 means failure.
  const int previousMode = SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, 0, 0, size.width, size.height, 0, 0, image.size.width, image.size.height,
                image.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  if (previousMode != 0) SetStretchBltMode(dc, previousMode);
}

}  // namespace moxilo
