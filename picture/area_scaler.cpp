#include "picture/area_scaler.h"

#include <algorithm>

#include "picture/picture_limits.h"

namespace moxilo {
namespace {

bool validTarget(Size target) {
  return target.width > 0 && target.height > 0 &&
         static_cast<std::uint32_t>(target.width) <= kMaxBoxSide &&
         static_cast<std::uint32_t>(target.height) <= kMaxBoxSide;
}

// Overlap of source cells [i, end) (scaled by targetLength) with target cell j
// (scaled by sourceLength) on one axis.
std::uint64_t overlap(std::uint64_t i, std::uint64_t end, std::uint64_t j, std::uint64_t sourceLength,
                      std::uint64_t targetLength) {
  const std::uint64_t start = std::max(i * targetLength, j * sourceLength);
  const std::uint64_t stop = std::min(end * targetLength, (j + 1) * sourceLength);
  return stop > start ? stop - start : 0;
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

// The weight in target cell j of the source cells a, a + step, ... (count of
// them) on one axis, in the units of overlap(): the cells wholly inside weigh
// targetLength each, the two at the cell's ends what they overlap.
std::uint64_t spacedWeight(std::uint64_t a, std::uint64_t step, std::uint64_t count, std::uint64_t j,
                           std::uint64_t sourceLength, std::uint64_t targetLength) {
  const std::uint64_t lo = j * sourceLength / targetLength;
  const std::uint64_t hi = std::min(((j + 1) * sourceLength - 1) / targetLength, sourceLength - 1);
  const auto edge = [&](std::uint64_t i) {
    const bool member = i >= a && (i - a) % step == 0 && (i - a) / step < count;
    return member ? overlap(i, i + 1, j, sourceLength, targetLength) : 0;
  };
  if (lo == hi) return edge(lo);
  return edge(lo) + edge(hi) + targetLength * countBetween(a, step, count, lo + 1, hi);
}

}  // namespace

AreaScaler::AreaScaler(Size target) : target_(target) {}

bool AreaScaler::begin(std::uint32_t width, std::uint32_t height) {
  if (!validTarget(target_) || !withinPictureLimits(width, height)) return false;
  sourceWidth_ = width;
  sourceHeight_ = height;
  const auto tw = static_cast<std::uint64_t>(target_.width);
  covers_.assign(tw, {});
  for (std::uint64_t j = 0; j < tw; ++j) {
    const std::uint64_t start = j * width;
    const std::uint64_t end = (j + 1) * width;
    const std::uint64_t first = start / tw;
    const std::uint64_t last = (end - 1) / tw;
    Cover& c = covers_[j];
    c.lead = static_cast<std::uint32_t>(first);
    if (first == last) {
      c.leadWeight = width;
      c.wholeBegin = c.wholeEnd = c.lead + 1;
      continue;
    }
    c.leadWeight = static_cast<std::uint32_t>((first + 1) * tw - start);
    c.wholeBegin = static_cast<std::uint32_t>(first + 1);
    c.wholeEnd = static_cast<std::uint32_t>(last);
    c.trail = static_cast<std::uint32_t>(last);
    c.trailWeight = static_cast<std::uint32_t>(end - last * tw);
  }
  rowSums_.assign(tw * 3, 0);
  sums_.assign(tw * static_cast<std::uint64_t>(target_.height) * 3, 0);
  return true;
}

void AreaScaler::row(std::uint32_t y, std::span<const Pixel> pixels) { rowAsPiece(y, pixels); }

void AreaScaler::piecedRows(std::uint32_t first, std::uint32_t count, std::uint32_t width, Pixel colour,
                            std::span<const RowPiece> pieces) {
  if (!piecesFit(sourceWidth_, sourceHeight_, first, count, width, pieces)) return;
  foldRow(colour, pieces);
  addRows(first, count);
}

void AreaScaler::sparseRow(std::uint32_t y, std::uint32_t left, std::uint32_t step,
                           std::span<const Pixel> pixels) {
  if (!sparseFits(sourceWidth_, sourceHeight_, y, left, step, pixels.size())) return;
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
  const auto tw = static_cast<std::uint64_t>(target_.width);
  // Both the columns and the covers run left to right: `j` is the first cover
  // that reaches the current column.
  std::size_t j = 0;
  std::uint64_t x = left;
  for (const Pixel p : pixels) {
    while (covers_[j].trailWeight != 0 ? covers_[j].trail < x : covers_[j].lead < x) ++j;
    for (std::size_t k = j; k < covers_.size() && covers_[k].lead <= x; ++k) {
      const Cover& c = covers_[k];
      const std::uint64_t weight = x == c.lead ? c.leadWeight : x < c.wholeEnd ? tw : c.trailWeight;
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
    rowSums_[j * 3] = spacedWeight(lattice.left, lattice.columnStep, lattice.columns, j, sourceWidth_, tw);
  }
  const std::uint64_t channels[3] = {(colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF};
  for (std::uint64_t r = 0; r < th; ++r) {
    const std::uint64_t wy = spacedWeight(lattice.top, lattice.rowStep, lattice.rows, r, sourceHeight_, th);
    if (wy == 0) continue;
    std::uint64_t* sums = &sums_[r * tw * 3];
    for (std::uint64_t j = 0; j < tw; ++j) {
      const std::uint64_t w = wy * rowSums_[j * 3];
      for (int c = 0; c < 3; ++c) sums[j * 3 + c] += w * channels[c];
    }
  }
}

void AreaScaler::foldRow(Pixel colour, std::span<const RowPiece> pieces) {
  const auto tw = static_cast<std::uint64_t>(target_.width);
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
    ChannelSums whole;
    std::uint64_t literal = 0;
    for (std::size_t q = p; q < pieces.size() && pieces[q].left < c.wholeEnd; ++q) {
      const std::uint64_t a = pieces[q].left;
      const std::uint64_t lo = std::max<std::uint64_t>(c.wholeBegin, a);
      const std::uint64_t hi = std::min<std::uint64_t>(c.wholeEnd, a + pieces[q].pixels.size());
      if (lo >= hi) continue;
      const ChannelSums sums = sumPixels(&pieces[q].pixels[lo - a], hi - lo);
      whole.r += sums.r;
      whole.g += sums.g;
      whole.b += sums.b;
      literal += hi - lo;
    }
    whole.add(colour, c.wholeEnd - c.wholeBegin - literal);
    std::uint64_t* sum = &rowSums_[j * 3];
    sum[0] = edges.r + tw * whole.r;
    sum[1] = edges.g + tw * whole.g;
    sum[2] = edges.b + tw * whole.b;
  }
}

void AreaScaler::addRows(std::uint32_t first, std::uint32_t count) {
  const auto th = static_cast<std::uint64_t>(target_.height);
  const std::uint64_t end = std::uint64_t{first} + count;
  const std::uint64_t tw3 = rowSums_.size();
  const std::uint64_t firstRow = std::uint64_t{first} * th / sourceHeight_;
  const std::uint64_t lastRow = std::min((end * th - 1) / sourceHeight_, th - 1);
  for (std::uint64_t r = firstRow; r <= lastRow; ++r) {
    const std::uint64_t wy = overlap(first, end, r, sourceHeight_, th);
    std::uint64_t* sums = &sums_[r * tw3];
    for (std::uint64_t k = 0; k < tw3; ++k) sums[k] += wy * rowSums_[k];
  }
}

StillImage AreaScaler::take() const {
  StillImage image;
  if (sourceWidth_ == 0) return image;
  image.size = target_;
  const std::uint64_t area = std::uint64_t{sourceWidth_} * sourceHeight_;
  image.pixels.resize(sums_.size() / 3);
  for (std::size_t k = 0; k < image.pixels.size(); ++k) {
    const std::uint64_t* s = &sums_[k * 3];
    const auto channel = [&](int c) { return static_cast<Pixel>((s[c] + area / 2) / area); };
    image.pixels[k] = (channel(0) << 16) | (channel(1) << 8) | channel(2);
  }
  return image;
}

}  // namespace moxilo
