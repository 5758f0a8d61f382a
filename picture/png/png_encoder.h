#pragma once
// A still picture as a PNG file, through libspng's encoder: what Copy puts on
// the clipboard beside the bitmap. 8-bit RGB, not interlaced. Platform-free.
#include <optional>

#include "base/byte_buffer.h"
#include "picture/still_image.h"

namespace moxilo {

// The PNG file of `image`; nothing when it is empty or the library fails.
std::optional<ByteBuffer> encodePng(const StillImage& image);

}  // namespace moxilo
