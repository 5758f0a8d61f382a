#pragma once
// Where a JPEG file keeps its Exif block, found by walking the segment headers
// before the image data; platform-free and cheap (a few steps per segment).
#include "base/byte_buffer.h"

namespace moxilo {

// The TIFF structure of the first APP1 segment that starts with "Exif\0\0"
// and comes before the first scan; empty when there is none. Other APP1
// segments (XMP) are passed over; a segment that runs past the end gives
// what the bytes hold of it; a walk that meets anything but a marker where a
// segment must start ends with nothing.
ByteSpan findJpegExif(ByteSpan bytes);

}  // namespace moxilo
