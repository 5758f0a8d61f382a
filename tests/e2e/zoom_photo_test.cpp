// A 24-megapixel JPEG zoomed to one picture pixel per box pixel with real
// input, then moved away from the centre: once the worker's full-detail view
// is in, the box shows that spot of djpeg's decode of the whole picture,
// within 1 per channel outside the Badge. tests/e2e/zoom_photo.cmake makes
// the photo and cuts the reference on the build machine; the zoom model
// here follows the same gestures to know which spot the box ends on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "box_gestures.h"
#include "dialog_helpers.h"
#include "picture/zoom/zoom_view.h"

namespace e2e {
namespace {

constexpr moxilo::Size kPhoto{6000, 4000};
// At 1:1 each Ctrl+Shift+arrow moves the picture ten picture pixels: six
// to the right and four up end 60 pixels left of the centre's view and 40
// below it.
constexpr struct {
  UINT key;
  moxilo::ZoomKey move;
  int presses;
} kPans[] = {{VK_RIGHT, moxilo::ZoomKey::PanRight, 6}, {VK_UP, moxilo::ZoomKey::PanUp, 4}};
// The worker decodes all 24 megapixels under Wine on a busy machine.
constexpr auto kFullDetailTimeout = 60s;

// The folder the fixture step made (photo.jpg and spot-LEFT-TOP.ppm), in
// Windows form; empty when the run did not come through ctest.
fs::path photoFolder() {
  const char* value = std::getenv("MOXILO_ZOOM_PHOTO");
  if (value == nullptr || *value == '\0') return {};
  std::string path = value;
  std::replace(path.begin(), path.end(), '/', '\\');
  return fs::path(wide("Z:" + path));
}

bool wholePixel(double v) { return std::abs(v - std::round(v)) < 1e-6; }

TEST(ZoomPhoto, A24MegapixelJpegAtOneToOneShowsItsFullDecodeOfThatSpot) {
  const fs::path folder = photoFolder();
  ASSERT_FALSE(folder.empty()) << "MOXILO_ZOOM_PHOTO is not set: run through ctest (tests/e2e/zoom_photo.cmake)";
  Moxilo app;
  parkPointer(app);
  openThrough(app, folder / L"photo.jpg");

  // Ctrl+= about the centre until the view no longer changes: the picture
  // is bigger than the box, so that is one box pixel per picture pixel.
  moxilo::ZoomView view(kPhoto, moxilo::kPictureBox);
  for (bool changed = true; changed;) {
    const moxilo::PictureRect before = view.visible();
    const bool zoomed = view.zoomed();
    view.key(moxilo::ZoomKey::ZoomIn, false);
    const moxilo::PictureRect after = view.visible();
    changed = !zoomed || before.left != after.left || before.top != after.top || before.width != after.width;
    sendKey(app.mainWindow(), VK_OEM_PLUS, {VK_CONTROL});
    app.waitIdle();
  }
  ASSERT_EQ(view.scale(), 1.0);

  for (const auto& pan : kPans) {
    for (int i = 0; i < pan.presses; ++i) {
      sendKey(app.mainWindow(), pan.key, {VK_CONTROL, VK_SHIFT});
      app.waitIdle();
      view.key(pan.move, true);
    }
  }

  const moxilo::PictureRect spot = view.visible();
  ASSERT_TRUE(wholePixel(spot.left) && wholePixel(spot.top)) << spot.left << ", " << spot.top;
  ASSERT_EQ(spot.width, moxilo::kPictureBox.width);
  ASSERT_EQ(spot.height, moxilo::kPictureBox.height);
  const std::string name = "spot-" + std::to_string(std::lround(spot.left)) + "-" +
                           std::to_string(std::lround(spot.top)) + ".ppm";
  const Pixels want = ppmPixels(folder / wide(name));
  ASSERT_EQ(want.width, moxilo::kPictureBox.width) << "no reference " << name << ": the spot and the one "
                                                   << "tests/e2e/zoom_photo.cmake cuts differ";
  ASSERT_EQ(want.height, moxilo::kPictureBox.height);

  const RECT badge = badgeInBox(app);
  Pixels box;
  EXPECT_TRUE(waitForBox(app, [&](const Pixels& b) { return firstDifference(b, want, badge).empty(); }, box,
                         kFullDetailTimeout))
      << name << ": " << firstDifference(box, want, badge);
}

}  // namespace
}  // namespace e2e
