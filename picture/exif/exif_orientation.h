#pragma once
// The orientation tag of an Exif block. Platform-free, and cheap: one
// directory of at most 65535 entries is read, nothing is followed further.
#include "base/byte_buffer.h"
#include "picture/orientation.h"

namespace moxilo {

// `tiff` is the TIFF structure of an Exif block: what follows "Exif\0\0" in a
// JPEG's APP1 segment, or a PNG eXIf or WebP EXIF chunk. Byte order II or MM;
// the tag 0x0112 of the first directory (IFD0, the main image's), a SHORT of
// count 1. Anything else comes out as stored, never as a failure: no block, a
// damaged header, an IFD0 outside the block, a tag of another type or count,
// a value outside 1 to 8. IFD0's entries are read as far as they lie inside
// the block. Later directories (the thumbnail's, the Exif and GPS ones) say
// nothing of the main image and are never visited, so no chain or loop of
// directory offsets is ever walked.
Orientation readExifOrientation(ByteSpan tiff);

// Whether `block` starts with "Exif\0\0", the mark of a JPEG's Exif segment,
// which some writers put before the TIFF structure of a PNG or WebP chunk too.
bool hasExifPrefix(ByteSpan block);
// `block` without that mark, if it has it.
ByteSpan withoutExifPrefix(ByteSpan block);

}  // namespace moxilo
