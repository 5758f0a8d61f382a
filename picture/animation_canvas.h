#pragma once
// An animation's canvas: white wherever no frame has drawn. Only what frames
// drew is held, as runs of pixels along the rows, so frames that cover a
// little of a large screen cost a little, whatever size the screen claims.
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "picture/pixel.h"
#include "picture/row_sink.h"

namespace moxilo {

// A frame's place on the canvas, in canvas pixels.
struct CanvasRect {
  std::uint32_t left = 0;
  std::uint32_t top = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

class AnimationCanvas {
 public:
  explicit AnimationCanvas(Size size) : size_(size) {}

  Size size() const { return size_; }

  // Columns left .. left + width - 1 of row `y`, which lie on the canvas, to
  // read and write; where no frame has drawn they are white. Valid until the
  // next call.
  std::span<Pixel> pixelsAt(std::uint32_t y, std::uint32_t left, std::uint32_t width);

  // The pixels held: those frames have drawn and the short gaps joined between them.
  std::uint64_t heldPixels() const { return held_; }

  // Hands the canvas to `sink` (begin() included): each drawn row as pieces
  // on white, the rows no frame has drawn as white runs. False when the sink
  // refuses the size.
  bool draw(RowSink& sink) const;

 private:
  struct Run {
    std::uint32_t left = 0;
    std::vector<Pixel> pixels;
    std::uint64_t end() const { return left + std::uint64_t{pixels.size()}; }
  };

  Size size_;
  // The drawn rows only; in each, runs left to right and apart.
  std::map<std::uint32_t, std::vector<Run>> rows_;
  std::uint64_t held_ = 0;
};

}  // namespace moxilo
