#pragma once
// Still WebP pictures (lossy, lossless, lossy with alpha) through libwebp's
// incremental decoder, handed to a RowSink row by row. Transparent pixels are
// blended over white before any scaling.
#include <cstdint>
#include <optional>

#include "base/byte_buffer.h"
#include "picture/decode_status.h"
#include "picture/picture_limits.h"
#include "picture/pixel.h"
#include "picture/row_sink.h"

namespace moxilo {

// Lossless and alpha pictures are decoded whole at full size: the library
// keeps 4 bytes a pixel of its own (a lossless picture's colours, a lossy
// one's alpha plane and rows) besides the 4 a pixel handed out, so their size
// is held to what may be held whole. A lossy picture without a box is too.
inline constexpr std::uint64_t kMaxWebPWholePixels = kMaxCanvasPixels;

// With a box, an opaque lossy picture is scaled by the library while it is
// decoded to at most kWebPDetailPerBox times the box on each axis, so the
// buffer it is decoded into stays small (about 1 MB for the program's box)
// whatever the picture's size; the sink then brings that to the box. The
// library's shrinking averages the Y, U and V planes, which differs from the
// average of the full decode's colours at sharp colour edges; a few times the
// box keeps that error within a few levels per channel.
inline constexpr std::uint32_t kWebPDetailPerBox = 4;

// WebPBitstreamFeatures::format of a lossy picture (0 is mixed or unknown, 2 lossless).
inline constexpr int kWebPLossyFormat = 1;

// Whether the bytes hold a still picture: not an animation, or one of a
// single frame.
bool isWebPStill(ByteSpan bytes);

// Data that ends early gives the rows decoded before its end and white below
// them, like a damaged GIF; data the library rejects gives Corrupt, a
// multi-frame animation Unsupported, and a picture past the limits OverLimit
// before any decoding. A single-frame animation gives its canvas.
DecodeStatus decodeWebP(ByteSpan bytes, RowSink& sink, Size box = {});

// The size the header's features give (a single-frame animation's canvas),
// without decoding; none for a header that gives none within the limits.
std::optional<Size> webPStoredSize(ByteSpan bytes);

// A part of an opaque lossy still picture that the library crops (its left
// and top even, as the library takes them) and scales to `scaled` (at most
// the part's size) while it decodes, so the zoomed view of a part costs
// only the part's rows and columns in memory.
struct WebPPart {
  std::uint32_t left = 0;
  std::uint32_t top = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  Size scaled;
};

// Whether the bytes hold a picture whose parts the library decodes: an
// opaque lossy still.
bool webPDecodesParts(ByteSpan bytes);

// The part's rows, at its scaled size, to `sink` as a picture of their own;
// Unsupported for other pictures and for a part that is not inside the
// picture with even left and top.
DecodeStatus decodeWebPPart(ByteSpan bytes, RowSink& sink, const WebPPart& part);

}  // namespace moxilo
