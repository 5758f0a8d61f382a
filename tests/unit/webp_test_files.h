#pragma once
// The WebP pictures of the unit tests, made in the test run by
// tests/fixtures/webp/make_webp_fixtures.sh (cwebp, img2webp, gif2webp), and
// the reading of the references beside them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "picture/area_scaler.h"
#include "picture/still_image.h"
#include "tests/support/ppm_file.h"

namespace moxilo::test {

class WebPFixtures {
 public:
  static const std::string& folder() {
    static const WebPFixtures fixtures;
    if (fixtures.folder_.empty()) ADD_FAILURE() << "tests/fixtures/webp/make_webp_fixtures.sh failed";
    return fixtures.folder_;
  }

 private:
  // Made once for each version of the script into the build folder: in a
  // scratch folder first, then renamed into place, so that test processes
  // running side by side never see half a set.
  WebPFixtures() {
    namespace fs = std::filesystem;
    const std::string script = std::string(MOXILO_SOURCE_DIR) + "/tests/fixtures/webp/make_webp_fixtures.sh";
    std::ifstream in(script, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const fs::path home = fs::path(MOXILO_BINARY_DIR) / "webp-fixtures";
    const fs::path done = home / std::to_string(std::hash<std::string>{}(text));
    std::error_code ignored;
    if (fs::exists(done / "complete")) {
      folder_ = done.string();
      return;
    }
    fs::create_directories(home, ignored);
    std::string scratch = (home / "making-XXXXXX").string();
    if (mkdtemp(scratch.data()) == nullptr) return;
    const std::string command = script + " '" + scratch + "' >/dev/null 2>&1 && touch '" + scratch + "/complete'";
    if (std::system(command.c_str()) == 0) fs::rename(scratch, done, ignored);
    fs::remove_all(scratch, ignored);
    if (fs::exists(done / "complete")) folder_ = done.string();
  }
  std::string folder_;
};

inline ByteBuffer readWebPFixture(const std::string& name) {
  std::ifstream in(WebPFixtures::folder() + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A PPM reference beside the WebP pictures; empty when it is none.
inline StillImage readPpmFixture(const std::string& name) {
  std::ifstream in(WebPFixtures::folder() + "/" + name, std::ios::binary);
  PpmPicture ppm = readPpm(in);
  StillImage image;
  if (!ppm.pixels.empty()) image = {{ppm.width, ppm.height}, std::move(ppm.pixels)};
  return image;
}

// The largest difference of any channel between two pictures of the same
// size; 256 when their sizes differ.
inline int largestDifference(const StillImage& a, const StillImage& b) {
  if (a.size.width != b.size.width || a.size.height != b.size.height || a.pixels.size() != b.pixels.size()) {
    return 256;
  }
  int largest = 0;
  for (std::size_t k = 0; k < a.pixels.size(); ++k) {
    for (int shift = 0; shift < 24; shift += 8) {
      const int d = static_cast<int>((a.pixels[k] >> shift) & 0xFF) - static_cast<int>((b.pixels[k] >> shift) & 0xFF);
      largest = std::max(largest, std::abs(d));
    }
  }
  return largest;
}

// The exact area average of a full-size picture in `box`.
inline StillImage areaAverage(const StillImage& full, Size box) {
  AreaScaler scaler(box);
  if (!scaler.begin(static_cast<std::uint32_t>(full.size.width), static_cast<std::uint32_t>(full.size.height))) {
    return {};
  }
  const auto width = static_cast<std::size_t>(full.size.width);
  for (std::size_t y = 0; y < static_cast<std::size_t>(full.size.height); ++y) {
    scaler.row(static_cast<std::uint32_t>(y), std::span<const Pixel>(full.pixels.data() + y * width, width));
  }
  return scaler.take();
}

}  // namespace moxilo::test
