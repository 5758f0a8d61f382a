#pragma once
// Painting a decoded picture into a DC: the picture view's one drawing of a
// still picture and of an animation's frame.
#include <windows.h>

#include "picture/pixel.h"
#include "picture/still_image.h"

namespace moxilo {

Size clientSize(HWND window);

// Copies a top-down 32-bit image onto `size` of the DC from its top-left corner;
// 1:1 when the image was scaled to that size, as it always is.
void drawImage(HDC dc, const StillImage& image, Size size);

}  // namespace moxilo
