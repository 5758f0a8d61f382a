/*
 * Walks the chunk headers until the first eXIf, IDAT or IEND; only an eXIf met first gives its
 * data, without the prefix.
 */
#include "picture/png/png_exif.h"

#include "picture/exif/exif_orientation.h"
#include "picture/png/png_chunks.h"

namespace moxilo {

ByteSpan findPngExif(ByteSpan bytes) {
  PngChunks chunks(bytes);
  while (const std::optional<PngChunk> chunk = chunks.next()) {
    if (chunk->is("IDAT") || chunk->is("IEND")) return {};
    if (chunk->is("eXIf")) return withoutExifPrefix(chunk->data());
  }
  return {};
}

}  // namespace moxilo
