#pragma once
// The library's BGRA output read as Pixels: on a little-endian machine (every
// one the program runs on) four bytes B, G, R, A are the word 0xAARRGGBB.
#include <cstdint>

#include "picture/pixel.h"
#include "picture/straight_alpha.h"

namespace moxilo::webp {

// `top`, of straight alpha, over the opaque `under`: a*c + (1-a)*u per channel.
inline Pixel over(std::uint32_t top, Pixel under) {
  const std::uint32_t a = top >> 24;
  if (a == 255) return withoutAlpha(top);
  if (a == 0) return withoutAlpha(under);
  Pixel out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t c = (top >> shift) & 0xFF;
    const std::uint32_t u = (under >> shift) & 0xFF;
    out |= blendChannel(c, u, a) << shift;
  }
  return out;
}

inline Pixel overWhite(std::uint32_t top) { return over(top, kWhite); }

}  // namespace moxilo::webp
