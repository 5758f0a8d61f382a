#pragma once
// A playing GIF animation: one canvas of the logical screen's size, holding
// only what frames have drawn, and the position of the next frame in the
// compressed bytes. Each frame's image data is decoded when the frame is due,
// so memory does not grow with the frame count.
#include <cstdint>
#include <memory>

#include "base/byte_buffer.h"
#include "picture/animation.h"

namespace moxilo {

class GifAnimation final : public Animation {
 public:
  // nullptr when the bytes hold no image, the logical screen is past the
  // picture limits or kMaxCanvasPixels, or the header is cut short. `bytes` must outlive the
  // animation. On success the first frame is already drawn on the canvas.
  static std::unique_ptr<GifAnimation> create(ByteSpan bytes);

  ~GifAnimation() override;
  GifAnimation(const GifAnimation&) = delete;
  GifAnimation& operator=(const GifAnimation&) = delete;

  int frameCount() const override;
  Size size() const override;  // the logical screen, the canvas's size
  // Hands the canvas as it stands after the current frame to `sink` (begin()
  // included): what frames have drawn as pixels, the white around it as runs.
  // False when the sink refuses the size.
  bool drawCanvas(RowSink& sink) const override;
  // The canvas's pixels held in memory: what frames have drawn, not the screen.
  std::uint64_t heldPixels() const override;
  // How long the current frame stays, in milliseconds (a delay of 0 plays as kZeroDelayMs).
  int currentDelayMs() const override;

  // Takes the current frame off when its disposal asks for it, draws the next
  // frame (after the last one, the first again, on the same canvas) and returns
  // that frame's delay in milliseconds.
  int advance() override;

 private:
  struct State;
  explicit GifAnimation(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace moxilo
