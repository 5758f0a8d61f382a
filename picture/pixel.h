#pragma once
// Pixels and picture sizes. Platform-free.
#include <cstdint>

namespace moxilo {

// 0x00RRGGBB, the layout of a 32-bit top-down DIB row.
using Pixel = std::uint32_t;

// What a picture shows where it has no pixels of its own or is transparent:
// the background every picture is shown over.
inline constexpr Pixel kWhite = 0x00FFFFFFu;
inline constexpr std::uint32_t kWhiteChannel = 0xFF;

// The colour of a 0xAARRGGBB word with its alpha byte taken off.
constexpr Pixel withoutAlpha(std::uint32_t argb) { return argb & 0x00FFFFFFu; }

struct Size {
  int width = 0;
  int height = 0;
};

}  // namespace moxilo
