#include "gif_writer.h"

namespace e2e {
namespace {

void put16(std::string& out, int value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// LZW data of an image with a minimum code size of 2: a clear code before
// every two pixels keeps the table at one entry past the clear and end codes,
// so every code stays 3 bits wide and each pixel is its own code.
std::string imageData(const std::vector<int>& pixels) {
  constexpr int kMinCodeSize = 2, kClear = 4, kEnd = 5, kCodeBits = 3;
  std::vector<int> codes;
  for (size_t pixel = 0; pixel < pixels.size(); ++pixel) {
    if (pixel % 2 == 0) codes.push_back(kClear);
    codes.push_back(pixels[pixel]);
  }
  codes.push_back(kEnd);
  std::string packed;
  unsigned bits = 0;
  int filled = 0;
  for (int code : codes) {
    bits |= static_cast<unsigned>(code) << filled;
    filled += kCodeBits;
    while (filled >= 8) {
      packed += static_cast<char>(bits & 0xFF);
      bits >>= 8;
      filled -= 8;
    }
  }
  if (filled > 0) packed += static_cast<char>(bits & 0xFF);
  std::string data(1, static_cast<char>(kMinCodeSize));
  for (size_t at = 0; at < packed.size(); at += 255) {
    const std::string block = packed.substr(at, 255);
    data += static_cast<char>(block.size());
    data += block;
  }
  data += '\0';
  return data;
}

}  // namespace

std::string writeGif(const GifFile& gif) {
  std::string out = "GIF89a";
  put16(out, gif.width);
  put16(out, gif.height);
  out += '\x81';  // a global colour table of 4 entries
  out += '\0';    // background index
  out += '\0';    // aspect ratio
  for (std::uint32_t colour : kGifPalette) {
    out += static_cast<char>(colour >> 16);
    out += static_cast<char>(colour >> 8);
    out += static_cast<char>(colour);
  }
  if (gif.netscapeLoops >= 0) {
    out += "\x21\xFF\x0BNETSCAPE2.0\x03\x01";
    put16(out, gif.netscapeLoops);
    out += '\0';
  }
  for (const std::vector<int>& frame : gif.frames) {
    if (gif.controlExtension) {
      out += "\x21\xF9\x04";
      out += '\0';  // disposal none, no transparency
      put16(out, gif.delay);
      out += '\0';  // transparent index (unused)
      out += '\0';
    }
    out += '\x2C';
    put16(out, 0);
    put16(out, 0);
    put16(out, gif.width);
    put16(out, gif.height);
    out += '\0';  // no local table, not interlaced
    out += imageData(frame);
  }
  out += '\x3B';
  return out;
}

}  // namespace e2e
