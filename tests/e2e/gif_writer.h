#pragma once
// GIF files written from tables, for the animation and zoom tests: a
// global table of four colours and frames that each cover the canvas, given
// pixel by pixel as indices into that table.
#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// The global colour table of every GIF written here.
inline constexpr std::uint32_t kGifPalette[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};

struct GifFile {
  int width = 8, height = 8;
  std::vector<std::vector<int>> frames;  // width * height palette indices each, rows top-down
  int delay = 0;                         // hundredths of a second, in every frame's control extension
  bool controlExtension = true;
  int netscapeLoops = -1;                // the NETSCAPE2.0 loop count; -1: no such extension
};

std::string writeGif(const GifFile& gif);

}  // namespace e2e
