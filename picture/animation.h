#pragma once
// A playing animation, whatever its kind: a canvas that holds the current
// frame, and the step to the next. The picture view's player drives it from
// its own thread, one step at a time.
#include <cstdint>

#include "picture/pixel.h"
#include "picture/row_sink.h"
#include "picture/scale_mode.h"
#include "picture/still_image.h"

namespace moxilo {

// A frame delay of 0 plays as this many milliseconds (GIF and WebP alike).
inline constexpr int kZeroDelayMs = 50;

class Animation {
 public:
  virtual ~Animation() = default;

  virtual int frameCount() const = 0;
  // The canvas's size.
  virtual Size size() const = 0;
  // Hands the canvas as it stands after the current frame to `sink` (begin()
  // included). False when the sink refuses the size.
  virtual bool drawCanvas(RowSink& sink) const = 0;
  // The canvas's pixels held in memory.
  virtual std::uint64_t heldPixels() const = 0;
  // How long the current frame stays, in milliseconds.
  virtual int currentDelayMs() const = 0;
  // Draws the next frame (after the last one, the first again) and returns
  // its delay in milliseconds.
  virtual int advance() = 0;
};

// The canvas as it stands, scaled to `box` with `mode`; empty when the box is
// refused.
StillImage scaledCanvas(const Animation& animation, Size box, ScaleMode mode);

}  // namespace moxilo
