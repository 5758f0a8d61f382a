#pragma once
// Bilinear interpolation of a window of the source, for a view that shows
// fewer source pixels than the target has on an axis (a picture zoomed past
// 1:1). Target pixel (i, j) is the source sampled at its centre, at
// (left + (i + 1/2) width / target width - 1/2, the same down) where source
// pixel (x, y) has its centre at (x, y); past the picture's edges the edge
// pixels repeat. Only the rows and columns the samples reach are kept, at
// most two per target pixel on each axis, so the work and memory go by the
// target, whatever the source's size. Platform-free.
#include <cstdint>
#include <vector>

#include "picture/row_sink.h"
#include "picture/still_image.h"
#include "picture/zoom/zoom_view.h"

namespace moxilo {

class BilinearScaler final : public RowSink {
 public:
  // `window` in source pixels; it must have a positive size.
  BilinearScaler(Size target, PictureRect window);

  bool begin(std::uint32_t width, std::uint32_t height) override;
  void row(std::uint32_t y, std::span<const Pixel> pixels) override;
  void piecedRows(std::uint32_t first, std::uint32_t count, std::uint32_t width, Pixel colour,
                  std::span<const RowPiece> pieces) override;
  void sparseRow(std::uint32_t y, std::uint32_t left, std::uint32_t step, std::span<const Pixel> pixels) override;
  void fillLattice(const Lattice& lattice, Pixel colour) override;

  // The target image; valid once every kept pixel has arrived.
  StillImage take() const;

 private:
  // Where one axis's samples fall: for target pixel i, the source pixels
  // `index[i]` and the next (both as places in `kept`) and the weight of the next.
  struct Samples {
    std::vector<std::uint32_t> kept;  // the source pixels sampled, ascending
    std::vector<std::uint32_t> index;
    std::vector<double> weight;
  };
  static Samples samplesFor(double start, double length, int targetSide, std::uint32_t sourceSide);
  // The place of source row y in the kept rows, or none.
  const std::uint32_t* keptRow(std::uint32_t y) const;
  Pixel* keptPixels(std::size_t rowPlace) { return &kept_[rowPlace * across_.kept.size()]; }

  Size target_;
  PictureRect window_;
  std::uint32_t sourceWidth_ = 0;
  std::uint32_t sourceHeight_ = 0;
  Samples across_;
  Samples down_;
  std::vector<Pixel> kept_;  // the kept rows' kept columns
};

}  // namespace moxilo
