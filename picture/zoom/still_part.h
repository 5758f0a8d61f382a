#pragma once
// The view of a part of a still picture, as each kind makes it (the part
// decoder of picture_kinds.h): by default every row the kind's decoder
// streams goes to a ViewSink, which keeps what the part needs; a kind whose
// library decodes parts, or which kept something for them, does less.
// Platform-free.
#include <atomic>

#include "base/byte_buffer.h"
#include "picture/decode_status.h"
#include "picture/kept_for_parts.h"
#include "picture/picture_kinds.h"
#include "picture/still_image.h"
#include "picture/zoom/zoom_view.h"

namespace moxilo {

struct StillPart {
  ByteSpan bytes;
  PictureKind kind;
  PictureRect rect;  // of the picture as stored
  Size stored;       // the picture's size as stored
  Size box;          // the view's size, turned as the picture is stored
  const std::atomic<bool>* cancel = nullptr;
  const KeptForParts* kept = nullptr;  // what the open's decode kept; may be null
};

// Every row the decoder streams, at the smallest scale that keeps the detail
// the view needs.
DecodeStatus streamedPartView(const StillPart& part, StillImage& view);

// A lossy WebP's library crops and scales while it decodes; other WebPs stream.
DecodeStatus webPPartView(const StillPart& part, StillImage& view);

// A multi-scan JPEG whose whole decode kept its coefficients: the blocks
// around the part cut out as a JPEG of their own and decoded at the scale the
// whole picture would take. Otherwise, or past the crop's limit, streamed.
DecodeStatus jpegPartView(const StillPart& part, StillImage& view);

}  // namespace moxilo
