/*
 * Reads the orientation a file states through its kind's findExif, and rebuilds a stored image
 * upright: walkFor gives each orientation a start offset and two strides into the stored pixels,
 * and turnUpright reads them in upright row order.
 */
#include "picture/orientation.h"

#include <cstddef>

#include "picture/exif/exif_orientation.h"

namespace moxilo {
namespace {

// Where the upright pixel (x, y) lies in the stored pixels: first + x * across
// + y * down.
struct Walk {
  std::ptrdiff_t first;
  std::ptrdiff_t across;
  std::ptrdiff_t down;
};

// Strides count stored pixels. For a 3 x 2 stored picture turned right, the upright (0, 0) is
// stored index 3, the bottom-left, and each step across climbs a row (-3).
Walk walkFor(Orientation orientation, std::ptrdiff_t width, std::ptrdiff_t height) {
  const std::ptrdiff_t lastRow = (height - 1) * width;
  switch (orientation) {
    case Orientation::AsStored: break;
    case Orientation::MirroredLeftRight: return {width - 1, -1, width};
    case Orientation::Turned180: return {lastRow + width - 1, -1, -width};
    case Orientation::MirroredTopBottom: return {lastRow, 1, -width};
    case Orientation::Transposed: return {0, width, 1};
    case Orientation::TurnedRight: return {lastRow, -width, 1};
    case Orientation::Transversed: return {lastRow + width - 1, -width, -1};
    case Orientation::TurnedLeft: return {width - 1, width, -1};
  }
  // The identity walk, for AsStored.
  return {0, 1, width};
}

}  // namespace

Orientation pictureOrientation(ByteSpan bytes, PictureKind kind) {
  const auto findExif = kindEntry(kind).findExif;
  return findExif ? readExifOrientation(findExif(bytes)) : Orientation::AsStored;
}

StillImage turnUpright(StillImage stored, Orientation orientation) {
  if (orientation == Orientation::AsStored || stored.pixels.empty()) return stored;
  const std::ptrdiff_t width = stored.size.width;
  const std::ptrdiff_t height = stored.size.height;
  // Swapping the sides undoes itself, so storedSize applied to the stored size gives the upright
  // one.
  const Size size = storedSize(stored.size, orientation);
  const Walk walk = walkFor(orientation, width, height);
  StillImage upright{size, std::vector<Pixel>(stored.pixels.size())};
  auto out = upright.pixels.begin();
  for (std::ptrdiff_t y = 0; y < size.height; ++y) {
    const std::ptrdiff_t rowStart = walk.first + y * walk.down;
    for (std::ptrdiff_t x = 0; x < size.width; ++x) {
      *out++ = stored.pixels[static_cast<std::size_t>(rowStart + x * walk.across)];
    }
  }
  return upright;
}

}  // namespace moxilo
