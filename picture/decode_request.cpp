/*
 * Maps a wanted part from full-size pixel coordinates into a smaller decoded picture, one axis at
 * a time.
 */
#include "picture/decode_request.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace moxilo {

NeededPart DecodeRequest::partAt(Size full, std::uint32_t width, std::uint32_t height) const {
  const bool atFullSize = static_cast<std::int64_t>(width) == full.width && static_cast<std::int64_t>(height) == full.height;
  // A side that is not positive would make the scale factor divide by zero, so the part is
  // returned unchanged.
  if (atFullSize || full.width <= 0 || full.height <= 0) return part;
  // One axis: [first, first + length) of `fullSide` as [first', end') of `side`.
  const auto scaled = [](std::uint32_t first, std::uint32_t length, int fullSide, std::uint32_t side) {
    // For example, fullSide 1000, side 250, first 100 and length 200 give from floor(25)-1=24 and
    // to ceil(75)+1=76, which is 52 pixels. The default length UINT32_MAX clips to the whole side.
    const double k = static_cast<double>(side) / fullSide;
    const double end = std::min<double>(static_cast<double>(first) + length, fullSide);
    const double from = std::clamp(std::floor(first * k) - 1, 0.0, static_cast<double>(side));
    const double to = std::clamp(std::ceil(end * k) + 1, from, static_cast<double>(side));
    return std::pair{static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to - from)};
  };
  const auto [left, across] = scaled(part.left, part.width, full.width, width);
  const auto [top, down] = scaled(part.top, part.height, full.height, height);
  return {left, top, across, down};
}

}  // namespace moxilo
