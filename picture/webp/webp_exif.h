#pragma once
// Where a WebP file keeps its Exif block, found by walking the RIFF chunk
// headers; platform-free and cheap (one step per chunk).
#include "base/byte_buffer.h"

namespace moxilo {

// The TIFF structure of the first EXIF chunk of an extended file (one whose
// first chunk is VP8X; a simple file has no room for metadata), without a
// leading "Exif\0\0", which some writers add; empty when there is none. The
// chunks are walked to the end of the RIFF or of the bytes, whichever comes
// first, as the EXIF chunk comes after the image data; a chunk that runs past
// the end gives what the bytes hold of it.
ByteSpan findWebpExif(ByteSpan bytes);

}  // namespace moxilo
