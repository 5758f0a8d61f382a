#pragma once
// Binary PPM pictures of 8-bit samples, as ImageMagick and the test scripts
// write the references (no comments), read by the native tests and the
// Windows-side driver alike.
#include <cstdint>
#include <istream>
#include <iterator>
#include <string>
#include <vector>

namespace moxilo::test {

struct PpmPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, top-down; empty when the stream holds no whole picture
};

inline PpmPicture readPpm(std::istream& in) {
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  in >> magic >> width >> height >> maxValue;
  in.get();
  PpmPicture picture;
  if (magic != "P6" || maxValue != 255 || width <= 0 || height <= 0) return picture;
  const std::string rgb{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (rgb.size() < count * 3) return picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    const auto channel = [&](std::size_t c) { return std::uint32_t{static_cast<unsigned char>(rgb[k * 3 + c])}; };
    picture.pixels.push_back((channel(0) << 16) | (channel(1) << 8) | channel(2));
  }
  return picture;
}

}  // namespace moxilo::test
