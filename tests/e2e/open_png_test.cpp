// PNG pictures through the real open dialog: every basic, interlaced and
// odd-size picture of the PNG test suite shows within 1 per channel of its
// reference (tests/reference/make_png_references.sh), outside the Badge.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "dialog_helpers.h"

namespace e2e {
namespace {

fs::path referencePath(const std::string& name) {
  std::string path = MOXILO_PNG_REFERENCES;
  std::replace(path.begin(), path.end(), '/', '\\');
  return fs::path(wide("Z:" + path + "\\" + name));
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
    const Pixels want = ppmPixels(referencePath(name + ".ppm"));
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
