#pragma once
// The view of one rectangle of a picture in the box: a sink that takes the
// picture's rows (whole, as any kind's decoder streams them, or of a part
// that a decoder cropped, or scaled while decoded) and keeps only what the
// rectangle needs, in memory that goes by the box: area averaging when the
// rectangle has at least a row pixel for each box pixel, bilinear
// interpolation when it has fewer (zoomed past 1:1). Platform-free.
#include <cstdint>

#include "picture/area_scaler.h"
#include "picture/decode_request.h"
#include "picture/row_sink.h"
#include "picture/still_image.h"
#include "picture/zoom/bilinear_scaler.h"
#include "picture/zoom/zoom_view.h"

namespace moxilo {

class ViewSink final : public RowSink {
 public:
  // `rect` of a picture `picture` big, shown in `box`. The rows may come at
  // another size than `picture` (a JPEG scaled while decoded): the rectangle
  // is scaled with them.
  ViewSink(PictureRect rect, Size picture, Size box);

  bool begin(std::uint32_t width, std::uint32_t height) override;
  void row(std::uint32_t y, std::span<const Pixel> pixels) override;
  void piecedRows(std::uint32_t first, std::uint32_t count, std::uint32_t width, Pixel colour,
                  std::span<const RowPiece> pieces) override;
  void sparseRow(std::uint32_t y, std::uint32_t left, std::uint32_t step, std::span<const Pixel> pixels) override;
  void fillLattice(const Lattice& lattice, Pixel colour) override;

  // The box's pixels; empty before begin() or when it refused.
  StillImage take() const;

 private:
  PictureRect rect_;
  Size picture_;
  Size box_;
  AreaScaler area_;
  BilinearScaler bilinear_;
  RowSink* active_ = nullptr;
};

// The rows and columns that a view of `rect` of a picture `picture` big
// reads when its rows come width x height: those under the rectangle and one
// more on each side, which a bilinear sample reaches (an area average needs
// no more than those under it).
NeededPart viewReads(const PictureRect& rect, Size picture, std::uint32_t width, std::uint32_t height);

// Whether a view of `rect` in `box` averages areas (at most 1 box pixel per
// picture pixel on both axes) rather than interpolating.
inline bool averagesAreas(const PictureRect& rect, Size box) {
  return rect.width >= box.width && rect.height >= box.height;
}

// `rect` in steps of a picture pixel's 1/kWindowSteps, kept inside a
// picture of `width` x `height` and at least a step on each side.
SourceWindow windowIn(const PictureRect& rect, std::uint32_t width, std::uint32_t height);

}  // namespace moxilo
