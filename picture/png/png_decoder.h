#pragma once
// PNG pictures through libspng's progressive decoding, handed to a RowSink as
// they are unpacked: row by row, or for an interlaced file each pass's rows as
// sparse rows, so no full-size image is held.
#include <cstddef>
#include <optional>

#include "base/byte_buffer.h"
#include "picture/decode_request.h"
#include "picture/row_sink.h"

namespace moxilo {

// The ancillary chunks that the library unpacks and keeps (text, profiles,
// palettes' companions) are never shown; they are held to these sizes so that
// a few compressed bytes cannot claim a large buffer.
inline constexpr std::size_t kMaxPngChunkSize = std::size_t{1} << 20;
inline constexpr std::size_t kMaxPngChunkCache = std::size_t{4} << 20;

// Every colour type and bit depth, interlaced or not. 16-bit samples are
// rounded to 8 bits; transparency (an alpha channel or a tRNS chunk) is
// blended over white. Colour chunks (gAMA, iCCP, sRGB, cHRM) are ignored, the
// samples shown as sRGB, and of an APNG the default image is shown.
//
// Damaged image data (a bad CRC in a critical chunk, broken zlib data, a cut
// file) keeps the pixels decoded before the damage and makes the rest white,
// and is a success; damage before the first pixel is a failure. The white goes
// to the sink as runs and lattices, so it costs time by the sink's box.
//
// A picture stored row by row gives only the rows of the request's part: the
// rows above are still inflated, since each is filtered against the one
// before, but not converted, and the decode stops after the part's last row.
DecodeStatus decodePng(ByteSpan bytes, RowSink& sink, const DecodeRequest& request = {});

// The size its IHDR chunk gives, read without the decoder's checks of every
// chunk; none for a header that gives no size within the picture limits.
std::optional<Size> pngStoredSize(ByteSpan bytes);

}  // namespace moxilo
