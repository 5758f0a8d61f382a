#pragma once
// Window capture: what one window shows on screen, non-client area and child
// windows included, as pixels of the window's size or as a BmpFileImage
// (picture/bmp_file_image.h) of them.
#include <windows.h>

#include "base/byte_buffer.h"
#include "picture/still_image.h"

namespace moxilo {

// Copies the window's pixels as they are drawn at this moment (nothing is
// repainted or raised first). Empty when the handle names no window or
// nothing could be captured. UI thread only.
StillImage captureWindowPixels(HWND window);

// The captured pixels as a 24-bit BMP file; empty as above.
ByteBuffer captureWindowImage(HWND window);

}  // namespace moxilo
