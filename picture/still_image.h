#pragma once
// A decoded still picture. Platform-free.
#include <vector>

#include "picture/pixel.h"

namespace moxilo {

// A still picture, already scaled to the box.
struct StillImage {
  Size size;
  std::vector<Pixel> pixels;  // size.width * size.height, top-down
};

}  // namespace moxilo
