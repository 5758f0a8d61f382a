#pragma once
// The zoomed view at full detail: the box's pixels for any rectangle of the
// upright picture, decoded from the file's bytes and what the open learned
// of them (still_source.h), so no request reads the headers again. Every still kind streams
// its rows into a ViewSink, which keeps only what the rectangle needs, unless
// its kind makes parts with less (still_part.h); a JPEG is scaled while
// decoded as far as the rectangle's scale allows. It runs off the
// user-interface thread; a newer gesture cancels it. Platform-free.
#include <atomic>

#include "picture/decode_status.h"
#include "picture/orientation.h"
#include "picture/still_image.h"
#include "picture/zoom/still_source.h"
#include "picture/zoom/zoom_view.h"

namespace moxilo {

class Animation;  // picture/animation.h

// `rect` of the upright picture as stored, in a picture of `stored` pixels.
PictureRect storedRect(const PictureRect& rect, Size stored, Orientation orientation);

// The box's view, `box` big, of `rect` (upright picture pixels) of the
// still picture in `bytes`, of which the open learned `source`; the status
// is the one decoder pass's. Once `cancel` is set the decode stops where the
// decoder can, the status is Cancelled and the view comes back empty.
DecodeStatus decodeView(ByteSpan bytes, const StillSource& source, const PictureRect& rect, Size box,
                        StillImage& view, const std::atomic<bool>* cancel = nullptr);

// The box's view of `rect` of an animation's canvas as it stands: every
// frame zoomed alike.
StillImage viewOfCanvas(const Animation& animation, const PictureRect& rect, Size box);

}  // namespace moxilo
