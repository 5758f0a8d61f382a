// PNG pictures through the real open dialog: every basic, interlaced and
// odd-size picture of the PNG test suite shows within 1 per channel of its
// reference (tests/reference/make_png_references.sh), outside the Badge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "dialog_helpers.h"
#include "tests/support/ppm_file.h"

namespace e2e {
namespace {

fs::path referencePath(const std::string& name) {
  std::string path = MOXILO_PNG_REFERENCES;
  std::replace(path.begin(), path.end(), '/', '\\');
  return fs::path(wide("Z:" + path + "\\" + name));
}

// The reference as Pixels; empty when it is none.
Pixels readPpm(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  moxilo::test::PpmPicture ppm = moxilo::test::readPpm(in);
  return {ppm.width, ppm.height, std::move(ppm.pixels)};
}

// The first pixel outside the Badge that is more than 1 from `want`, as text;
// empty when there is none.
std::string firstDifference(const Pixels& have, const Pixels& want, const RECT& badge) {
  if (have.width != want.width || have.height != want.height) return "box of another size";
  for (int y = 0; y < want.height; ++y) {
    for (int x = 0; x < want.width; ++x) {
      if (x >= badge.left && x < badge.right && y >= badge.top && y < badge.bottom) continue;
      if (!closeTo(have.at(x, y), want.at(x, y), 1)) {
        std::ostringstream text;
        text << "pixel " << x << "," << y << " is " << hex(have.at(x, y)) << ", want " << hex(want.at(x, y));
        return text.str();
      }
    }
  }
  return {};
}

// One program opens the pictures one after another. Where a picture looks
// like the one before it (an interlaced twin), a BMP is opened in between,
// so that each comparison sees the new picture.
TEST(OpenPicture, PngTestSuiteMatchesItsReferences) {
  std::ifstream list(referencePath("list.txt"));
  std::vector<std::string> names;
  for (std::string name; std::getline(list, name);) {
    if (!name.empty()) names.push_back(name);
  }
  ASSERT_GE(names.size(), 50u);
  Moxilo app;
  const RECT badge = badgeInBox(app);
  Pixels previous;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const Pixels want = readPpm(referencePath(name + ".ppm"));
    ASSERT_EQ(want.width, 136);
    if (!previous.data.empty() && firstDifference(previous, want, badge).empty()) {
      openThrough(app, placeFixture(app, "quadrants.bmp", "between.bmp"));
      Pixels box;
      ASSERT_TRUE(waitForBox(app, [&](const Pixels& b) { return !firstDifference(b, want, badge).empty(); }, box));
    }
    const fs::path file = app.folder() / wide(name + ".png");
    ASSERT_TRUE(CopyFileW(referencePath(name + ".png").c_str(), file.c_str(), FALSE));
    openThrough(app, file);
    Pixels box;
    EXPECT_TRUE(waitForBox(app, [&](const Pixels& b) { return firstDifference(b, want, badge).empty(); }, box))
        << firstDifference(box, want, badge);
    previous = want;
  }
}

}  // namespace
}  // namespace e2e
