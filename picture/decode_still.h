#pragma once
// The still-picture half of decodePicture: a recognised kind's rows streamed to
// any sink. The developer tools use it with a full-size sink.
#include "base/byte_buffer.h"
#include "picture/decode_status.h"
#include "picture/picture_kinds.h"
#include "picture/pixel.h"
#include "picture/row_sink.h"

namespace moxilo {

// Unsupported for the kinds that are no still picture (ICO, CUR, an animated GIF).
// With a `box` the sink may get a smaller picture that still holds enough
// detail to be scaled to the box (a JPEG scaled while it is decoded); without
// one it gets the picture at full size.
DecodeStatus decodeStill(ByteSpan bytes, PictureKind kind, RowSink& sink, Size box = {});

}  // namespace moxilo
