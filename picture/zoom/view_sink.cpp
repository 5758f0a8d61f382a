/*
 * Routes a decoder's rows to one of two scalers, chosen in begin once the rows' size is known. The
 * rectangle is first rescaled from picture pixels to row pixels; it then drives either area
 * averaging over a fixed-point window or bilinear interpolation. Every row call goes to the chosen
 * scaler and is dropped before begin or after a refusal, and take returns that scaler's image.
 * viewReads tells decoders which rows and columns either choice can need.
 */
#include "picture/zoom/view_sink.h"

#include <algorithm>
#include <cmath>

namespace moxilo {

SourceWindow windowIn(const PictureRect& rect, std::uint32_t width, std::uint32_t height) {
  // Negative coordinates count as 0; a step is 1/kWindowSteps of a pixel, rounded to nearest.
  const auto steps = [](double v) { return static_cast<std::uint64_t>(std::llround(std::max(0.0, v) * kWindowSteps)); };
  const std::uint64_t right = width * kWindowSteps;
  const std::uint64_t bottom = height * kWindowSteps;
  SourceWindow w;
  // Left and top stay at least one step inside the picture, and the sizes below are at least one
  // step, so the window is never empty, even for a rectangle wholly past the edge.
  w.left = std::min(steps(rect.left), right - 1);
  w.top = std::min(steps(rect.top), bottom - 1);
  w.width = std::clamp(steps(rect.left + rect.width), w.left + 1, right) - w.left;
  w.height = std::clamp(steps(rect.top + rect.height), w.top + 1, bottom) - w.top;
  return w;
}

ViewSink::ViewSink(PictureRect rect, Size picture, Size box)
    : rect_(rect), picture_(picture), box_(box), area_(box), bilinear_(box, {}) {}

namespace {

// `rect` of a picture `picture` big, in pixels of its rows that come width x height.
PictureRect scaledTo(const PictureRect& rect, Size picture, std::uint32_t width, std::uint32_t height) {
  const double across = static_cast<double>(width) / picture.width;
  const double down = static_cast<double>(height) / picture.height;
  return {rect.left * across, rect.top * down, rect.width * across, rect.height * down};
}

}  // namespace

NeededPart viewReads(const PictureRect& rect, Size picture, std::uint32_t width, std::uint32_t height) {
  if (picture.width <= 0 || picture.height <= 0 || width == 0 || height == 0) return {};
  const PictureRect scaled = scaledTo(rect, picture, width, height);
  const auto first = [](double at, std::uint32_t side) {
    // One more row or column on each side, clamped to the picture: a scaled left of 3.4 starts at
    // 2, and a right edge at 7.2 ends at 9, so 7 columns are read.
    return static_cast<std::uint32_t>(std::clamp(std::floor(at) - 1, 0.0, side - 1.0));
  };
  const auto end = [](double at, std::uint32_t side) {
    return static_cast<std::uint32_t>(std::clamp(std::ceil(at) + 1, 1.0, static_cast<double>(side)));
  };
  const std::uint32_t left = first(scaled.left, width);
  const std::uint32_t top = first(scaled.top, height);
  // The max keeps at least one column and row, even when the rectangle lies past the edge.
  return {left, top, std::max(left + 1, end(scaled.left + scaled.width, width)) - left,
          std::max(top + 1, end(scaled.top + scaled.height, height)) - top};
}

bool ViewSink::begin(std::uint32_t width, std::uint32_t height) {
  active_ = nullptr;
  // A picture or rectangle without a positive size refuses before any scaler begins; the negated
  // tests also refuse NaN sizes.
  if (picture_.width <= 0 || picture_.height <= 0 || !(rect_.width > 0) || !(rect_.height > 0)) return false;
  const PictureRect scaled = scaledTo(rect_, picture_, width, height);
  // The choice goes by the rows: a working copy smaller than the picture
  // interpolates where the picture itself would average.
  if (averagesAreas(scaled, box_)) {
    const SourceWindow window = windowIn(scaled, width, height);
    if (!area_.begin(width, height, window)) return false;
    active_ = &area_;
    return true;
  }
  // Rebuilt on each begin, with the rectangle in row pixels.
  bilinear_ = BilinearScaler(box_, scaled);
  if (!bilinear_.begin(width, height)) return false;
  active_ = &bilinear_;
  return true;
}

void ViewSink::row(std::uint32_t y, std::span<const Pixel> pixels) {
  if (active_ != nullptr) active_->row(y, pixels);
}

void ViewSink::piecedRows(std::uint32_t first, std::uint32_t count, std::uint32_t width, Pixel colour,
                          std::span<const RowPiece> pieces) {
  if (active_ != nullptr) active_->piecedRows(first, count, width, colour, pieces);
}

void ViewSink::sparseRow(std::uint32_t y, std::uint32_t left, std::uint32_t step, std::span<const Pixel> pixels) {
  if (active_ != nullptr) active_->sparseRow(y, left, step, pixels);
}

void ViewSink::fillLattice(const Lattice& lattice, Pixel colour) {
  if (active_ != nullptr) active_->fillLattice(lattice, colour);
}

StillImage ViewSink::take() const {
  // Which scaler begin chose is known only by comparing the pointer.
  if (active_ == &area_) return area_.take();
  if (active_ == &bilinear_) return bilinear_.take();
  return {};
}

}  // namespace moxilo
