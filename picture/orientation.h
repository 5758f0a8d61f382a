#pragma once
// Which way up a still picture is shown. A camera stores the sensor's rows as
// they came and says in the file how to turn them for viewing (the EXIF
// orientation); the picture is decoded and scaled as stored, then turned.
#include <cstdint>

#include "base/byte_buffer.h"
#include "picture/picture_kinds.h"
#include "picture/pixel.h"
#include "picture/still_image.h"

namespace moxilo {

// The values of the EXIF orientation tag: how the stored rows become the
// upright picture.
enum class Orientation : std::uint8_t {
  AsStored = 1,
  MirroredLeftRight = 2,
  Turned180 = 3,
  MirroredTopBottom = 4,
  Transposed = 5,  // mirrored across the top-left to bottom-right diagonal
  TurnedRight = 6,  // a quarter turn clockwise
  Transversed = 7,  // mirrored across the other diagonal
  TurnedLeft = 8,   // a quarter turn anticlockwise
};

// The orientation the file states, found by walking its headers only to its
// kind's Exif block (JPEG, PNG and WebP have one); AsStored for the other
// kinds and for a missing or damaged tag.
Orientation pictureOrientation(ByteSpan bytes, PictureKind kind);

// Whether the upright picture's width is the stored height (values 5 to 8).
inline bool swapsSides(Orientation orientation) {
  return static_cast<int>(orientation) >= static_cast<int>(Orientation::Transposed);
}

// The size as stored of a picture that is `upright` once turned.
inline Size storedSize(Size upright, Orientation orientation) {
  return swapsSides(orientation) ? Size{upright.height, upright.width} : upright;
}

// The stored image turned upright: the program's small scaled image and the
// tools' full-size one both come this way.
StillImage turnUpright(StillImage stored, Orientation orientation);

}  // namespace moxilo
