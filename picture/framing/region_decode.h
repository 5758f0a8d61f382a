#pragma once
// The framed view at full detail: the box's pixels for any rectangle of the
// upright picture, decoded from the file's bytes. Every still kind streams
// its rows into a ViewSink, which keeps only what the rectangle needs, unless
// its kind makes parts with less (still_part.h); a JPEG is scaled while
// decoded as far as the rectangle's scale allows. It runs off the
// user-interface thread; a newer gesture cancels it. Platform-free.
#include <atomic>
#include <optional>

#include "picture/decoded_picture.h"
#include "picture/framing/frame_view.h"
#include "picture/kept_for_parts.h"
#include "picture/orientation.h"
#include "picture/recognise.h"

namespace moxilo {

class Animation;  // picture/animation.h

// The size of a still picture as stored, from its headers alone; none for
// the kinds that are no still picture and for headers that give no size.
std::optional<Size> storedPictureSize(ByteSpan bytes, PictureKind kind);

// `rect` of the upright picture as stored, in a picture of `stored` pixels.
PictureRect storedRect(const PictureRect& rect, Size stored, Orientation orientation);

// The box's view of `rect` (upright picture pixels) of the still picture in
// `bytes`, with the decoder's status. Once `cancel` is set the rows still to
// come are dropped and the view comes back empty. `kept` is what the open's
// decode of the same bytes kept for parts (WorkingCopy::kept), if anything.
DecodeStatus decodeView(ByteSpan bytes, const PictureRect& rect, StillImage& view, Size box = kPictureBox,
                        const std::atomic<bool>* cancel = nullptr, const KeptForParts* kept = nullptr);

// The box's view of `rect` of an animation's canvas as it stands: every
// frame framed alike.
StillImage viewOfCanvas(const Animation& animation, const PictureRect& rect, Size box = kPictureBox);

}  // namespace moxilo
