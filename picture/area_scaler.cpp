#include "picture/area_scaler.h"

#include <algorithm>

#include "base/rgb.h"
#include "picture/picture_limits.h"

namespace moxilo {
namespace {

bool validTarget(Size target) {
  return target.width > 0 && target.height > 0 &&
         static_cast<std::uint32_t>(target.width) <= kMaxBoxSide &&
         static_cast<std::uint32_t>(target.height) <= kMaxBoxSide;
}


struct ChannelSums {
  std::uint64_t r = 0;
  std::uint64_t g = 0;
  std::uint64_t b = 0;

  void add(Pixel p, std::uint64_t weight) {
    r += weight * ((p >> 16) & 0xFF);
    g += weight * ((p >> 8) & 0xFF);
    b += weight * (p & 0xFF);
  }
};

// The plain channel sums of `count` pixels, with integer adds only: red and
// blue side by side in one 32-bit word, green in another, flushed every 256
// pixels before blue could carry into red. The compiler vectorises the loop.
ChannelSums sumPixels(const Pixel* pixels, std::size_t count) {
  constexpr std::size_t kChunk = 256;
  ChannelSums sums;
  while (count > 0) {
    const std::size_t n = std::min(count, kChunk);
    std::uint32_t redBlue = 0;
    std::uint32_t green = 0;
    for (std::size_t k = 0; k < n; ++k) {
      redBlue += pixels[k] & 0x00FF00FFu;
      green += pixels[k] & 0x0000FF00u;
    }
    sums.r += redBlue >> 16;
    sums.g += green >> 8;
    sums.b += redBlue & 0xFFFFu;
    pixels += n;
    count -= n;
  }
  return sums;
}

// The number of a + k * step (k < count) in [from, to).
std::uint64_t countBetween(std::uint64_t a, std::uint64_t step, std::uint64_t count, std::uint64_t from,
                           std::uint64_t to) {
  const auto below = [&](std::uint64_t v) { return v <= a ? 0 : std::min(count, (v - a + step - 1) / step); };
  return to > from ? below(to) - below(from) : 0;
}

}  // namespace

// Overlap of source pixels [i, end) with target pixel j on one axis, in fine units.
std::uint64_t AreaScaler::overlap(const Axis& axis, std::uint64_t i, std::uint64_t end, std::uint64_t j) {
  const std::uint64_t cellStart = axis.start + j * axis.cell;
  const std::uint64_t start = std::max(i * axis.pixel, cellStart);
  const std::uint64_t stop = std::min(end * axis.pixel, cellStart + axis.cell);
  return stop > start ? stop - start : 0;
}

// The weight in target pixel j of the source pixels a, a + step, ... (count
// of them) on one axis: those wholly inside weigh a source pixel each, the
// two at the target pixel's ends what they overlap.
std::uint64_t AreaScaler::spacedWeight(const Axis& axis, std::uint64_t a, std::uint64_t step, std::uint64_t count,
                                       std::uint64_t j) {
  const std::uint64_t cellStart = axis.start + j * axis.cell;
  const std::uint64_t lo = cellStart / axis.pixel;
  const std::uint64_t hi = (cellStart + axis.cell - 1) / axis.pixel;
  const auto edge = [&](std::uint64_t i) {
    const bool member = i >= a && (i - a) % step == 0 && (i - a) / step < count;
    return member ? overlap(axis, i, i + 1, j) : 0;
  };
  if (lo == hi) return edge(lo);
  return edge(lo) + edge(hi) + axis.pixel * countBetween(a, step, count, lo + 1, hi);
}

AreaScaler::AreaScaler(Size target) : target_(target) {}

bool AreaScaler::begin(std::uint32_t width, std::uint32_t height) {
  // Whole pixels are steps of one: the same figures as a window of
  // kWindowSteps, smaller.
  if (!validTarget(target_) || !withinPictureLimits(width, height)) return false;
  return start(width, height, {1, 0, width}, {1, 0, height});
}

bool AreaScaler::begin(std::uint32_t width, std::uint32_t height, const SourceWindow& window) {
  if (!validTarget(target_) || !withinPictureLimits(width, height)) return false;
  if (window.width == 0 || window.height == 0 || window.left > width * kWindowSteps ||
      window.width > width * kWindowSteps - window.left || window.top > height * kWindowSteps ||
      window.height > height * kWindowSteps - window.top) {
    return false;
  }
  return start(width, height, {kWindowSteps, window.left, window.width}, {kWindowSteps, window.top, window.height});
}

AreaScaler::Axis AreaScaler::axisFor(const Span& span, std::uint64_t targetSide) {
  return {span.steps * targetSide, span.start * targetSide, span.length};
}

bool AreaScaler::start(std::uint32_t width, std::uint32_t height, const Span& across, const Span& down) {
  sourceWidth_ = width;
  sourceHeight_ = height;
  const auto tw = static_cast<std::uint64_t>(target_.width);
  across_ = axisFor(across, tw);
  down_ = axisFor(down, static_cast<std::uint64_t>(target_.height));
  covers_.assign(tw, {});
  for (std::uint64_t j = 0; j < tw; ++j) {
    const std::uint64_t begin = across_.start + j * across_.cell;
    const std::uint64_t end = begin + across_.cell;
    const std::uint64_t first = begin / across_.pixel;
    const std::uint64_t last = (end - 1) / across_.pixel;
    Cover& c = covers_[j];
    c.lead = static_cast<std::uint32_t>(first);
    if (first == last) {
      c.leadWeight = static_cast<std::uint32_t>(across_.cell);
      c.wholeBegin = c.wholeEnd = c.lead + 1;
      continue;
    }
    c.leadWeight = static_cast<std::uint32_t>((first + 1) * across_.pixel - begin);
    c.wholeBegin = static_cast<std::uint32_t>(first + 1);
    c.wholeEnd = static_cast<std::uint32_t>(last);
    c.trail = static_cast<std::uint32_t>(last);
    c.trailWeight = static_cast<std::uint32_t>(end - last * across_.pixel);
  }
  firstColumn_ = covers_.front().lead;
  lastColumn_ = covers_.back().trailWeight != 0 ? covers_.back().trail : covers_.back().lead;
  rowSums_.assign(tw * 3, 0);
  sums_.assign(tw * static_cast<std::uint64_t>(target_.height) * 3, 0);
  return true;
}

bool AreaScaler::inWindowRows(std::uint32_t first, std::uint32_t count) const {
  const std::uint64_t windowEnd = down_.start + down_.cell * static_cast<std::uint64_t>(target_.height);
  return (std::uint64_t{first} + count) * down_.pixel > down_.start && std::uint64_t{first} * down_.pixel < windowEnd;
}

void AreaScaler::row(std::uint32_t y, std::span<const Pixel> pixels) { rowAsPiece(y, pixels); }

void AreaScaler::piecedRows(std::uint32_t first, std::uint32_t count, std::uint32_t width, Pixel colour,
                            std::span<const RowPiece> pieces) {
  if (!piecesFit(sourceWidth_, sourceHeight_, first, count, width, pieces)) return;
  if (!inWindowRows(first, count)) return;
  foldRow(colour, pieces);
  addRows(first, count);
}

void AreaScaler::sparseRow(std::uint32_t y, std::uint32_t left, std::uint32_t step,
                           std::span<const Pixel> pixels) {
  if (!sparseFits(sourceWidth_, sourceHeight_, y, left, step, pixels.size())) return;
  if (!inWindowRows(y, 1)) return;
  if (step == 1) {
    // A stretch of a row: black adds nothing to the sums.
    const RowPiece piece{left, pixels};
    foldRow(0, {&piece, 1});
  } else {
    foldSparse(left, step, pixels);
  }
  addRows(y, 1);
}

void AreaScaler::foldSparse(std::uint32_t left, std::uint32_t step, std::span<const Pixel> pixels) {
  std::ranges::fill(rowSums_, 0);
  // Both the columns and the covers run left to right: `j` is the first cover
  // that reaches the current column.
  std::size_t j = 0;
  std::uint64_t x = left;
  for (const Pixel p : pixels) {
    if (x < firstColumn_ || x > lastColumn_) {
      x += step;
      continue;
    }
    while (covers_[j].trailWeight != 0 ? covers_[j].trail < x : covers_[j].lead < x) ++j;
    for (std::size_t k = j; k < covers_.size() && covers_[k].lead <= x; ++k) {
      const Cover& c = covers_[k];
      const std::uint64_t weight = x == c.lead ? c.leadWeight : x < c.wholeEnd ? across_.pixel : c.trailWeight;
      std::uint64_t* sum = &rowSums_[k * 3];
      sum[0] += weight * ((p >> 16) & 0xFF);
      sum[1] += weight * ((p >> 8) & 0xFF);
      sum[2] += weight * (p & 0xFF);
    }
    x += step;
  }
}

void AreaScaler::fillLattice(const Lattice& lattice, Pixel colour) {
  if (!latticeFits(sourceWidth_, sourceHeight_, lattice)) return;
  const auto tw = static_cast<std::uint64_t>(target_.width);
  const auto th = static_cast<std::uint64_t>(target_.height);
  // The lattice's weight in a target pixel is its weight in the pixel's
  // column times that in its row.
  for (std::uint64_t j = 0; j < tw; ++j) {
    rowSums_[j * 3] = spacedWeight(across_, lattice.left, lattice.columnStep, lattice.columns, j);
  }
  const std::uint64_t channels[3] = {(colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF};
  for (std::uint64_t r = 0; r < th; ++r) {
    const std::uint64_t wy = spacedWeight(down_, lattice.top, lattice.rowStep, lattice.rows, r);
    if (wy == 0) continue;
    std::uint64_t* sums = &sums_[r * tw * 3];
    for (std::uint64_t j = 0; j < tw; ++j) {
      const std::uint64_t w = wy * rowSums_[j * 3];
      for (int c = 0; c < 3; ++c) sums[j * 3 + c] += w * channels[c];
    }
  }
}

void AreaScaler::foldRow(Pixel colour, std::span<const RowPiece> pieces) {
  const std::uint64_t whole = across_.pixel;
  // The columns run left to right, and so do the pieces: `p` is the first
  // piece that ends past the current column's first source column.
  std::size_t p = 0;
  const auto pixelAt = [&](std::uint64_t i) {
    for (std::size_t q = p; q < pieces.size() && pieces[q].left <= i; ++q) {
      if (i - pieces[q].left < pieces[q].pixels.size()) return pieces[q].pixels[i - pieces[q].left];
    }
    return colour;
  };
  for (std::size_t j = 0; j < covers_.size(); ++j) {
    const Cover& c = covers_[j];
    while (p < pieces.size() && pieces[p].left + std::uint64_t{pieces[p].pixels.size()} <= c.lead) ++p;
    ChannelSums edges;
    edges.add(pixelAt(c.lead), c.leadWeight);
    if (c.trailWeight != 0) edges.add(pixelAt(c.trail), c.trailWeight);
    // The whole columns: those inside pieces summed, the rest `colour`.
    ChannelSums inside;
    std::uint64_t literal = 0;
    for (std::size_t q = p; q < pieces.size() && pieces[q].left < c.wholeEnd; ++q) {
      const std::uint64_t a = pieces[q].left;
      const std::uint64_t lo = std::max<std::uint64_t>(c.wholeBegin, a);
      const std::uint64_t hi = std::min<std::uint64_t>(c.wholeEnd, a + pieces[q].pixels.size());
      if (lo >= hi) continue;
      const ChannelSums sums = sumPixels(&pieces[q].pixels[lo - a], hi - lo);
      inside.r += sums.r;
      inside.g += sums.g;
      inside.b += sums.b;
      literal += hi - lo;
    }
    inside.add(colour, c.wholeEnd - c.wholeBegin - literal);
    std::uint64_t* sum = &rowSums_[j * 3];
    sum[0] = edges.r + whole * inside.r;
    sum[1] = edges.g + whole * inside.g;
    sum[2] = edges.b + whole * inside.b;
  }
}

void AreaScaler::addRows(std::uint32_t first, std::uint32_t count) {
  const auto th = static_cast<std::uint64_t>(target_.height);
  const std::uint64_t end = std::uint64_t{first} + count;
  const std::uint64_t tw3 = rowSums_.size();
  // The rows' span in fine units, from the window's top; they reach into it.
  const std::uint64_t from = std::max(std::uint64_t{first} * down_.pixel, down_.start) - down_.start;
  const std::uint64_t to = end * down_.pixel - down_.start;
  const std::uint64_t firstRow = from / down_.cell;
  const std::uint64_t lastRow = std::min((to - 1) / down_.cell, th - 1);
  for (std::uint64_t r = firstRow; r <= lastRow; ++r) {
    const std::uint64_t wy = overlap(down_, first, end, r);
    std::uint64_t* sums = &sums_[r * tw3];
    for (std::uint64_t k = 0; k < tw3; ++k) sums[k] += wy * rowSums_[k];
  }
}

StillImage AreaScaler::take() const {
  StillImage image;
  if (sourceWidth_ == 0) return image;
  image.size = target_;
  const std::uint64_t area = across_.cell * down_.cell;
  image.pixels.resize(sums_.size() / 3);
  for (std::size_t k = 0; k < image.pixels.size(); ++k) {
    const std::uint64_t* s = &sums_[k * 3];
    const auto channel = [&](int c) { return static_cast<std::uint8_t>((s[c] + area / 2) / area); };
    image.pixels[k] = pixelOf({channel(0), channel(1), channel(2)});
  }
  return image;
}

}  // namespace moxilo
