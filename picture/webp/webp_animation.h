#pragma once
// A playing animated WebP: the canvas, white where no frame has drawn and
// holding only what frames drew (picture/animation_canvas.h), and the
// demuxer's index of the frames in the compressed bytes. Each frame is decoded
// when it is due into a buffer of its own size and composed onto the canvas by
// its blend rule, so at most what frames drew and one frame are held (the
// library's own animation decoder holds two whole canvases), and a few bytes
// that claim a large canvas cost little. Since white lies under everything and
// "over" is associative, a frame blended onto the white canvas looks as it
// would on a transparent canvas shown over white.
#include <cstdint>
#include <memory>

#include "base/byte_buffer.h"
#include "picture/animation.h"

namespace moxilo {

// The whole frames of an animated WebP, as create() would play them; 0 for
// bytes that are no animation.
int countWebPFrames(ByteSpan bytes);

class WebPAnimation final : public Animation {
 public:
  // nullptr when the bytes hold no animation (a still WebP included) with a
  // complete frame, or the canvas is past the picture limits or
  // kMaxCanvasPixels. Data that ends early plays the frames that are whole.
  // `bytes` must outlive the animation. On success the first frame is already
  // drawn on the canvas.
  static std::unique_ptr<WebPAnimation> create(ByteSpan bytes);

  ~WebPAnimation() override;
  WebPAnimation(const WebPAnimation&) = delete;
  WebPAnimation& operator=(const WebPAnimation&) = delete;

  int frameCount() const override;
  Size size() const override;
  bool drawCanvas(RowSink& sink) const override;
  std::uint64_t heldPixels() const override;
  // The frame's duration; 0 plays as kZeroDelayMs.
  int currentDelayMs() const override;
  // Clears the current frame's area to white when its disposal asks for it,
  // draws the next frame (after the last one, the first again on a white
  // canvas: the animation loops without end, whatever its loop count) and
  // returns that frame's delay in milliseconds. A frame that does not decode
  // draws nothing; its delay and disposal apply as usual.
  int advance() override;

 private:
  struct State;
  explicit WebPAnimation(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace moxilo
