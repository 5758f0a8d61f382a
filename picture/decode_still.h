#pragma once
// The still-picture half of decodePicture: a recognised kind's rows streamed to
// any sink, as a request asks. The developer tools use it with a full-size sink.
#include <cstdint>
#include <optional>

#include "base/byte_buffer.h"
#include "picture/decode_request.h"
#include "picture/picture_kinds.h"
#include "picture/pixel.h"
#include "picture/row_sink.h"

namespace moxilo {

// Unsupported for the kinds that are no still picture (ICO, CUR, an animated
// GIF). Cancelled whenever the request's cancel flag was set by the end,
// whatever the decoder got to.
StillDecode decodeStill(ByteSpan bytes, PictureKind kind, RowSink& sink, const DecodeRequest& request);

// The size of a still picture as stored, from its headers alone; none for
// the kinds that are no still picture and for headers that give no size.
std::optional<Size> storedPictureSize(ByteSpan bytes, PictureKind kind);

// How many times a decoder has started on a still picture's data in this
// process (decodeStill, and a part decoder that reads the file or what the
// open kept): what the benchmarks count per request.
std::uint64_t stillDecoderPasses();
void countStillDecoderPass();

}  // namespace moxilo
