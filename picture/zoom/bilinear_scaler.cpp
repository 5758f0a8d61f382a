/*
 * Scales a window of a source picture, given in source pixels, to the target size by bilinear
 * interpolation. begin() works out for each axis which source row or column, and what weight, each
 * target sample takes, and the sorted set of source indices any sample reads. kept_ stores only
 * those rows and columns, row by row, filled by row(), piecedRows(), sparseRow() and fillLattice()
 * as the source arrives. take() interpolates the target from kept_. begin() must succeed before
 * the other calls have any effect.
 */
#include "picture/zoom/bilinear_scaler.h"

#include <algorithm>
#include <cmath>

#include "picture/picture_limits.h"

namespace moxilo {

BilinearScaler::BilinearScaler(Size target, PictureRect window) : target_(target), window_(window) {}

BilinearScaler::Samples BilinearScaler::samplesFor(double start, double length, int targetSide,
                                                   std::uint32_t sourceSide) {
  Samples s;
  std::vector<std::uint32_t> below(static_cast<std::size_t>(targetSide));
  s.weight.resize(below.size());
  const double last = sourceSide - 1.0;
  for (std::size_t i = 0; i < below.size(); ++i) {
    // Target cell i maps its centre back into the window and is clamped to the source. For
    // example, with start 0, length 4, 2 targets and 4 source pixels, i=0 gives 0.5 and i=1 gives
    // 2.5.
    const double at = std::clamp(start + (i + 0.5) * length / targetSide - 0.5, 0.0, last);
    // The lower index is capped at last - 1 so that it and the index above it both lie in the
    // source. A sample clamped to the last pixel of 4 gets floor 2 and weight 1. With a 1-pixel
    // source, the floor and weight are both 0.
    const double floor = std::min(std::floor(at), std::max(0.0, last - 1));
    below[i] = static_cast<std::uint32_t>(floor);
    s.weight[i] = at - floor;
  }
  for (const std::uint32_t b : below) {
    s.kept.push_back(b);
    // Each lower index also keeps the one above it, clamped to the source, so take() always finds
    // the pair it interpolates.
    s.kept.push_back(std::min(b + 1, sourceSide - 1));
  }
  std::ranges::sort(s.kept);
  s.kept.erase(std::unique(s.kept.begin(), s.kept.end()), s.kept.end());
  for (const std::uint32_t b : below) {
    // index is the position of the lower index in the sorted, de-duplicated kept list. Since the
    // value above it is also kept, and no value lies between the two, kept[index + 1] is the row
    // or column above whenever one exists.
    s.index.push_back(static_cast<std::uint32_t>(std::ranges::lower_bound(s.kept, b) - s.kept.begin()));
  }
  return s;
}

bool BilinearScaler::begin(std::uint32_t width, std::uint32_t height) {
  // Rejects a target that is empty or larger than kMaxBoxSide on either side, a source past the
  // picture limits, and a window without positive width and height. The negated form also rejects
  // NaN.
  if (target_.width <= 0 || target_.height <= 0 || static_cast<std::uint32_t>(target_.width) > kMaxBoxSide ||
      static_cast<std::uint32_t>(target_.height) > kMaxBoxSide || !withinPictureLimits(width, height) ||
      !(window_.width > 0) || !(window_.height > 0)) {
    return false;
  }
  sourceWidth_ = width;
  sourceHeight_ = height;
  across_ = samplesFor(window_.left, window_.width, target_.width, width);
  down_ = samplesFor(window_.top, window_.height, target_.height, height);
  // One pixel per kept row and kept column, so memory grows with the target's samples, not with
  // the source's size.
  kept_.assign(across_.kept.size() * down_.kept.size(), 0);
  return true;
}

const std::uint32_t* BilinearScaler::keptRow(std::uint32_t y) const {
  const auto at = std::ranges::lower_bound(down_.kept, y);
  // The pointer is into down_.kept, so its distance from the start is the kept row's number in
  // kept_.
  return at != down_.kept.end() && *at == y ? &*at : nullptr;
}

void BilinearScaler::row(std::uint32_t y, std::span<const Pixel> pixels) {
  if (pixels.size() < sourceWidth_) return;
  const std::uint32_t* place = keptRow(y);
  if (place == nullptr) return;
  Pixel* out = keptPixels(static_cast<std::size_t>(place - down_.kept.data()));
  // Only the kept columns of the row are stored, in the same order as across_.kept.
  for (const std::uint32_t x : across_.kept) *out++ = pixels[x];
}

void BilinearScaler::piecedRows(std::uint32_t first, std::uint32_t count, std::uint32_t width, Pixel colour,
                                std::span<const RowPiece> pieces) {
  if (!piecesFit(sourceWidth_, sourceHeight_, first, count, width, pieces)) return;
  const auto begin = std::ranges::lower_bound(down_.kept, first);
  // first + count is formed in 64 bits so a run ending at the source's bottom cannot wrap.
  const auto end = std::ranges::lower_bound(down_.kept, std::uint64_t{first} + count);
  if (begin == end) return;
  // The kept columns are built once, with colour under the pieces, and then copied to every kept
  // row in the run.
  std::vector<Pixel> row(across_.kept.size(), colour);
  std::size_t p = 0;
  for (std::size_t k = 0; k < across_.kept.size(); ++k) {
    const std::uint32_t x = across_.kept[k];
    while (p < pieces.size() && pieces[p].left + std::uint64_t{pieces[p].pixels.size()} <= x) ++p;
    if (p < pieces.size() && pieces[p].left <= x) row[k] = pieces[p].pixels[x - pieces[p].left];
  }
  for (auto at = begin; at != end; ++at) {
    std::ranges::copy(row, keptPixels(static_cast<std::size_t>(at - down_.kept.begin())));
  }
}

void BilinearScaler::sparseRow(std::uint32_t y, std::uint32_t left, std::uint32_t step,
                               std::span<const Pixel> pixels) {
  if (!sparseFits(sourceWidth_, sourceHeight_, y, left, step, pixels.size())) return;
  const std::uint32_t* place = keptRow(y);
  if (place == nullptr) return;
  Pixel* out = keptPixels(static_cast<std::size_t>(place - down_.kept.data()));
  for (std::size_t k = 0; k < across_.kept.size(); ++k) {
    const std::uint32_t x = across_.kept[k];
    // Only kept columns that fall on left + k * step with k inside pixels are set. For example,
    // left 1 and step 2 put column 5 at pixels[2].
    if (x >= left && (x - left) % step == 0 && (x - left) / step < pixels.size()) out[k] = pixels[(x - left) / step];
  }
}

void BilinearScaler::fillLattice(const Lattice& lattice, Pixel colour) {
  if (!latticeFits(sourceWidth_, sourceHeight_, lattice)) return;
  // Tests whether v is first + k * step for some k below count.
  const auto member = [](std::uint32_t v, std::uint32_t first, std::uint32_t step, std::uint32_t count) {
    return v >= first && (v - first) % step == 0 && (v - first) / step < count;
  };
  for (std::size_t r = 0; r < down_.kept.size(); ++r) {
    if (!member(down_.kept[r], lattice.top, lattice.rowStep, lattice.rows)) continue;
    Pixel* out = keptPixels(r);
    for (std::size_t k = 0; k < across_.kept.size(); ++k) {
      if (member(across_.kept[k], lattice.left, lattice.columnStep, lattice.columns)) out[k] = colour;
    }
  }
}

StillImage BilinearScaler::take() const {
  StillImage image;
  // If begin() never succeeded, take() returns an empty image of size zero.
  if (sourceWidth_ == 0) return image;
  image.size = target_;
  image.pixels.reserve(static_cast<std::size_t>(target_.width) * static_cast<std::size_t>(target_.height));
  const std::size_t stride = across_.kept.size();
  for (std::size_t j = 0; j < down_.index.size(); ++j) {
    const Pixel* upper = &kept_[down_.index[j] * stride];
    // The kept row after the upper one is the source row below it. When the upper row is the last
    // one kept (a 1-row source), it interpolates with itself.
    const Pixel* lower = down_.index[j] + 1 < down_.kept.size() ? upper + stride : upper;
    const double wy = down_.weight[j];
    for (std::size_t i = 0; i < across_.index.size(); ++i) {
      const std::size_t x0 = across_.index[i];
      const std::size_t x1 = x0 + 1 < stride ? x0 + 1 : x0;
      const double wx = across_.weight[i];
      Pixel out = 0;
      // Only the three colour bytes are interpolated; the top byte of each output pixel stays 0.
      for (const int shift : {16, 8, 0}) {
        const auto c = [&](const Pixel* row, std::size_t x) { return static_cast<double>((row[x] >> shift) & 0xFF); };
        const double top = c(upper, x0) + wx * (c(upper, x1) - c(upper, x0));
        const double bottom = c(lower, x0) + wx * (c(lower, x1) - c(lower, x0));
        // Interpolates across, then down, then rounds. For example, channels 0 and 200 at wx 0.25
        // give 50 along a row.
        out |= static_cast<Pixel>(std::lround(top + wy * (bottom - top))) << shift;
      }
      image.pixels.push_back(out);
    }
  }
  return image;
}

}  // namespace moxilo
