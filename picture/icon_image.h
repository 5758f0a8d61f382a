#pragma once
// A decoded icon file. Platform-free.
#include "base/byte_buffer.h"

namespace moxilo {

// The chosen entry of an ICO or CUR file; the Win32 side makes the system icon.
// `resource` points into the bytes that were decoded, which the caller keeps.
struct IconImage {
  ByteSpan resource;
  int width = 0;   // the image's bitmap header width
  int height = 0;  // half the bitmap header height
  int bitCount = 0;
};

}  // namespace moxilo
