#pragma once
// What an open keeps for zooming: the picture area-averaged to a few times
// the box, upright, made from the same pass over the file as the stretched
// view. Any step of the zoomed view is drawn from it at once, while the view
// at full detail is decoded apart. Platform-free.
#include <cstdint>

#include "picture/area_scaler.h"
#include "picture/orientation.h"
#include "picture/row_sink.h"
#include "picture/still_image.h"
#include "picture/zoom/still_source.h"
#include "picture/zoom/zoom_view.h"

namespace moxilo {

// The working copy holds at most this many pixels (1 MB of them; scaling to
// it sums 6 MB while the picture is decoded): about 3.7 times the box on each
// axis of a picture of the box's shape, at cover scale.
inline constexpr std::uint64_t kMaxWorkingCopyPixels = std::uint64_t{1} << 18;

struct WorkingCopy {
  Size picture;      // the upright picture's size, at full detail
  StillImage image;  // upright; empty when the open kept none
  StillSource source;  // what the open learned of the file, for the views at full detail

  // Whether the copy is the picture itself, so no view needs more.
  bool whole() const {
    return image.size.width == picture.width && image.size.height == picture.height && !image.pixels.empty();
  }
};

// The working copy's size for a picture of `picture` pixels: the picture's
// own when that is small enough, else the most pixels of its shape allowed.
Size workingCopySize(Size picture);

// Makes a working copy from a picture's rows as stored (turned as the
// source's orientation says). The rows may come smaller than the picture (a
// JPEG scaled while decoded for the box); the source has its full stored size.
class WorkingCopySink final : public RowSink {
 public:
  explicit WorkingCopySink(StillSource source);

  bool begin(std::uint32_t width, std::uint32_t height) override { return scaler_.begin(width, height); }
  void row(std::uint32_t y, std::span<const Pixel> pixels) override { scaler_.row(y, pixels); }
  void piecedRows(std::uint32_t first, std::uint32_t count, std::uint32_t width, Pixel colour,
                  std::span<const RowPiece> pieces) override {
    scaler_.piecedRows(first, count, width, colour, pieces);
  }
  void sparseRow(std::uint32_t y, std::uint32_t left, std::uint32_t step, std::span<const Pixel> pixels) override {
    scaler_.sparseRow(y, left, step, pixels);
  }
  void fillLattice(const Lattice& lattice, Pixel colour) override { scaler_.fillLattice(lattice, colour); }

  // The copy, with what the decode that fed it kept for parts.
  WorkingCopy take(std::shared_ptr<const KeptForParts> kept) const;

 private:
  StillSource source_;
  AreaScaler scaler_;
};

// The box's view, `box` big, of `rect` (upright picture pixels) drawn from the working copy.
StillImage viewFromWorkingCopy(const WorkingCopy& copy, const PictureRect& rect, Size box);

}  // namespace moxilo
