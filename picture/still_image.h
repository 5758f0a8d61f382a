#pragma once
// A decoded still picture. Platform-free.
#include <vector>

#include "picture/pixel.h"

namespace moxilo {

// A still picture: scaled to the box where a decoder scaled it on the way,
// full size where a FullSizeSink held it whole.
struct StillImage {
  Size size;
  std::vector<Pixel> pixels;  // size.width * size.height, top-down
};

}  // namespace moxilo
