#pragma once
// Pixels and picture sizes. Platform-free.
#include <cstdint>

namespace moxilo {

// 0x00RRGGBB, the layout of a 32-bit top-down DIB row.
using Pixel = std::uint32_t;

struct Size {
  int width = 0;
  int height = 0;
};

}  // namespace moxilo
