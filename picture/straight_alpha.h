#pragma once
// Straight alpha over an opaque colour, as the program shows every picture
// with transparency: a * c + (1 - a) * u per channel, rounded to nearest.
// Platform-free.
#include <cstdint>

#include "picture/pixel.h"

namespace moxilo {

// The channel `c` at alpha `a` (0..255) over the channel `under`.
inline std::uint32_t blendChannel(std::uint32_t c, std::uint32_t under, std::uint32_t a) {
  // round(x / 255) for x up to 255 * 255, without a division.
  const std::uint32_t x = a * c + (255 - a) * under + 128;
  return (x + (x >> 8)) >> 8;
}

// The colour r, g, b at alpha `a` over white.
inline Pixel blendOverWhite(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  if (a == 255) return (r << 16) | (g << 8) | b;
  return (blendChannel(r, kWhiteChannel, a) << 16) | (blendChannel(g, kWhiteChannel, a) << 8) |
         blendChannel(b, kWhiteChannel, a);
}

}  // namespace moxilo
