#pragma once
// A colour of 8 bits a channel, and the 0x00RRGGBB pixel it packs into.
#include <cstdint>

namespace moxilo {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend constexpr bool operator==(Rgb, Rgb) = default;
};

constexpr std::uint32_t pixelOf(Rgb rgb) {
  return static_cast<std::uint32_t>(rgb.red) << 16 | static_cast<std::uint32_t>(rgb.green) << 8 | rgb.blue;
}

constexpr Rgb rgbOf(std::uint32_t pixel) {
  return Rgb{static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
             static_cast<std::uint8_t>(pixel)};
}

}  // namespace moxilo
