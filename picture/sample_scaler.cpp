/*
 * Scales a streamed picture to a fixed box by nearest sampling. begin() fixes the one source
 * column and row shown by each target column and row. Each kind of incoming pixels then writes
 * only the target cells whose sample it holds. Cells nothing reaches keep 0.
 */
#include "picture/sample_scaler.h"

#include <algorithm>

#include "picture/picture_limits.h"

namespace moxilo {

std::uint32_t sampleIndex(std::uint32_t t, std::uint32_t sourceLength, std::uint32_t targetLength) {
  // Takes the centre of target cell t, floored: shrinking 10 to 4 gives 10/8, 30/8, 50/8 and 70/8,
  // so columns 1, 3, 6 and 8. The result is always below sourceLength, since 2t + 1 < 2 *
  // targetLength, and it never decreases as t grows.
  return static_cast<std::uint32_t>((2 * std::uint64_t{t} + 1) * sourceLength / (2 * std::uint64_t{targetLength}));
}

SampleScaler::SampleScaler(Size target) : target_(target) {}

bool SampleScaler::begin(std::uint32_t width, std::uint32_t height) {
  if (target_.width <= 0 || target_.height <= 0 ||
      static_cast<std::uint32_t>(target_.width) > kMaxBoxSide ||
      static_cast<std::uint32_t>(target_.height) > kMaxBoxSide || !withinPictureLimits(width, height)) {
    return false;
  }
  sourceWidth_ = width;
  sourceHeight_ = height;
  const auto tw = static_cast<std::uint32_t>(target_.width);
  const auto th = static_cast<std::uint32_t>(target_.height);
  sourceColumn_.resize(tw);
  for (std::uint32_t j = 0; j < tw; ++j) sourceColumn_[j] = sampleIndex(j, width, tw);
  sourceRow_.resize(th);
  for (std::uint32_t r = 0; r < th; ++r) sourceRow_[r] = sampleIndex(r, height, th);
  pixels_.assign(std::size_t{tw} * th, 0);
  return true;
}

void SampleScaler::row(std::uint32_t y, std::span<const Pixel> pixels) { rowAsPiece(y, pixels); }

void SampleScaler::piecedRows(std::uint32_t first, std::uint32_t count, std::uint32_t width, Pixel colour,
                              std::span<const RowPiece> pieces) {
  if (!piecesFit(sourceWidth_, sourceHeight_, first, count, width, pieces)) return;
  // sourceRow_ never decreases, so the target rows fed by source rows first to first + count - 1
  // form one run, found by two binary searches.
  const auto firstRow = std::lower_bound(sourceRow_.begin(), sourceRow_.end(), first);
  const auto endRow = std::lower_bound(firstRow, sourceRow_.end(), std::uint64_t{first} + count);
  if (firstRow == endRow) return;
  const std::size_t tw = sourceColumn_.size();
  // Sampled once, then copied to every target row these source rows cover.
  Pixel* sampled = &pixels_[static_cast<std::size_t>(firstRow - sourceRow_.begin()) * tw];
  std::size_t p = 0;
  for (std::size_t j = 0; j < tw; ++j) {
    const std::uint64_t x = sourceColumn_[j];
    while (p < pieces.size() && pieces[p].left + std::uint64_t{pieces[p].pixels.size()} <= x) ++p;
    sampled[j] = p < pieces.size() && pieces[p].left <= x ? pieces[p].pixels[x - pieces[p].left] : colour;
  }
  for (auto r = firstRow + 1; r != endRow; ++r) {
    std::copy_n(sampled, tw, &pixels_[static_cast<std::size_t>(r - sourceRow_.begin()) * tw]);
  }
}

namespace {

// The index of `i` among a + k * step (k < count), or count when it is none of them.
std::uint64_t spacedIndex(std::uint64_t i, std::uint64_t a, std::uint64_t step, std::uint64_t count) {
  if (i < a || (i - a) % step != 0) return count;
  return std::min((i - a) / step, count);
}

}  // namespace

void SampleScaler::sparseRow(std::uint32_t y, std::uint32_t left, std::uint32_t step,
                             std::span<const Pixel> pixels) {
  if (!sparseFits(sourceWidth_, sourceHeight_, y, left, step, pixels.size())) return;
  // Only target rows whose sample is exactly row y take anything; a source row that no target row
  // samples is dropped.
  const auto [firstRow, endRow] = std::equal_range(sourceRow_.begin(), sourceRow_.end(), y);
  const std::size_t tw = sourceColumn_.size();
  for (auto r = firstRow; r != endRow; ++r) {
    Pixel* out = &pixels_[static_cast<std::size_t>(r - sourceRow_.begin()) * tw];
    for (std::size_t j = 0; j < tw; ++j) {
      // With left 1, step 2 and four pixels, target column 5 gives k = 2, while column 4 gives the
      // count, so that cell keeps what it had.
      const std::uint64_t k = spacedIndex(sourceColumn_[j], left, step, pixels.size());
      if (k < pixels.size()) out[j] = pixels[k];
    }
  }
}

void SampleScaler::fillLattice(const Lattice& lattice, Pixel colour) {
  if (!latticeFits(sourceWidth_, sourceHeight_, lattice)) return;
  const std::size_t tw = sourceColumn_.size();
  for (std::size_t r = 0; r < sourceRow_.size(); ++r) {
    // A target row is painted only when its source row is one of the lattice's rows, and then only
    // at the lattice's columns.
    if (spacedIndex(sourceRow_[r], lattice.top, lattice.rowStep, lattice.rows) == lattice.rows) continue;
    for (std::size_t j = 0; j < tw; ++j) {
      const std::uint64_t k = spacedIndex(sourceColumn_[j], lattice.left, lattice.columnStep, lattice.columns);
      if (k < lattice.columns) pixels_[r * tw + j] = colour;
    }
  }
}

StillImage SampleScaler::take() const {
  StillImage image;
  if (sourceWidth_ == 0) return image;
  image.size = target_;
  image.pixels = pixels_;
  return image;
}

}  // namespace moxilo
