#pragma once
// Straight alpha over an opaque colour, as the program shows every picture
// with transparency: a * c + (1 - a) * u per channel, rounded to nearest.
// Platform-free.
#include <cstdint>

#include "base/rgb.h"
#include "picture/pixel.h"

namespace moxilo {

// The channel `c` at alpha `a` (0..255) over the channel `under`.
inline std::uint32_t blendChannel(std::uint32_t c, std::uint32_t under, std::uint32_t a) {
  // round(x / 255) for x up to 255 * 255, without a division.
  const std::uint32_t x = a * c + (255 - a) * under + 128;
  return (x + (x >> 8)) >> 8;
}

// The colour r, g, b at alpha `a` over white.
inline Pixel blendOverWhite(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  if (a == 255) return pixelOf({r, g, b});
  const auto overWhite = [a](std::uint8_t c) { return static_cast<std::uint8_t>(blendChannel(c, kWhiteChannel, a)); };
  return pixelOf({overWhite(r), overWhite(g), overWhite(b)});
}

}  // namespace moxilo
