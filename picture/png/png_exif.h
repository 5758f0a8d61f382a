#pragma once
// Where a PNG file keeps its Exif block, found by walking the chunk headers
// before the image data; platform-free and cheap (one step per chunk).
#include "base/byte_buffer.h"

namespace moxilo {

// The TIFF structure of the eXIf chunk that comes before the first IDAT
// (without a leading "Exif\0\0", which some writers add); empty when there is
// none. One after the image data is too late to say how to show it and is not
// looked for; chunk CRCs are not checked. A chunk that runs past the end gives
// what the bytes hold of it.
ByteSpan findPngExif(ByteSpan bytes);

}  // namespace moxilo
