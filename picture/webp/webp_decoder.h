#pragma once
// Still WebP pictures (lossy, lossless, lossy with alpha) through libwebp's
// incremental decoder, handed to a RowSink row by row. Transparent pixels are
// blended over white before any scaling.
#include <cstdint>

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

// Whether the bytes hold a still picture: not an animation, or one of a
// single frame.
bool isWebPStill(ByteSpan bytes);

// Data that ends early gives the rows decoded before its end and white below
// them, like a damaged GIF; data the library rejects gives Corrupt, a
// multi-frame animation Unsupported, and a picture past the limits OverLimit
// before any decoding. A single-frame animation gives its canvas.
DecodeStatus decodeWebP(ByteSpan bytes, RowSink& sink, Size box = {});

}  // namespace moxilo
