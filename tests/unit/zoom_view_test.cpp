/*
 * Tests for ZoomView, which maps a picture onto the box and answers which rectangle of it is
 * visible, at what scale, and which picture point lies under a box point. Each case builds a fresh
 * view from an upright picture size and kPictureBox, which the expected numbers take as 136 by
 * 130. It then applies wheel turns, drags, keys or a reset, and checks visible(), scale(),
 * zoomed() and pictureAt(). The view opens stretched over the whole picture. The first gesture of
 * any size switches it to cover scale, centred, before that gesture applies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "picture/zoom/zoom_view.h"
#include "picture/orientation.h"

namespace moxilo {
namespace {

// Tolerance for scales and for the kNear slack at the picture's edges; rectangle edges and points
// are compared to 1e-6 instead.
constexpr double kNear = 1e-9;

void expectRect(const PictureRect& have, const PictureRect& want, const char* name) {
  EXPECT_NEAR(have.left, want.left, 1e-6) << name;
  EXPECT_NEAR(have.top, want.top, 1e-6) << name;
  EXPECT_NEAR(have.width, want.width, 1e-6) << name;
  EXPECT_NEAR(have.height, want.height, 1e-6) << name;
}

// The box must be filled: the visible rectangle lies inside the picture and
// has the box's proportions at the view's scale.
void expectFilled(const ZoomView& view, Size picture, const char* name) {
  // Worked example: a 6000 by 4000 picture at cover has scale 130/4000 = 0.0325, so the visible
  // rectangle is 136/0.0325 ≈ 4184.6 by 4000, and both products come back to 136 and 130.
  const PictureRect v = view.visible();
  EXPECT_GE(v.left, 0) << name;
  EXPECT_GE(v.top, 0) << name;
  // kNear lets a rectangle pushed against the right or bottom edge pass despite rounding in left +
  // width.
  EXPECT_LE(v.left + v.width, picture.width + kNear) << name;
  EXPECT_LE(v.top + v.height, picture.height + kNear) << name;
  EXPECT_NEAR(v.width * view.scale(), kPictureBox.width, 1e-6) << name;
  EXPECT_NEAR(v.height * view.scale(), kPictureBox.height, 1e-6) << name;
}

TEST(ZoomView, CoverAndMostScale) {
  struct Case {
    const char* name;
    Size picture;
    double cover;
    double most;
  };
  // Expected cover is the larger of 136/width and 130/height, and the expected most is the larger
  // of 1 and four times cover. For example, 400 by 300 gives cover 130/300 ≈ 0.433 and most ≈
  // 1.733, while 6000 by 4000 gives 4 × 0.0325 = 0.13, so most is 1.
  const Case cases[] = {
      {"landscape photo: the height fills", {6000, 4000}, 130.0 / 4000, 1},
      {"portrait photo: the width fills", {3000, 4000}, 136.0 / 3000, 1},
      {"the box's own shape", {136, 130}, 1, 4},
      {"twice the box's width", {272, 130}, 1, 4},
      {"small square: 4 x cover", {100, 100}, 1.36, 5.44},
      {"one pixel", {1, 1}, 136, 544},
      {"big, but cover above a quarter", {400, 300}, 130.0 / 300, 4 * 130.0 / 300},
      {"wide panorama", {20000, 500}, 130.0 / 500, 4 * 130.0 / 500},
  };
  for (const Case& c : cases) {
    const ZoomView view(c.picture, kPictureBox);
    EXPECT_NEAR(view.coverScale(), c.cover, kNear) << c.name;
    EXPECT_NEAR(view.maxScale(), c.most, kNear) << c.name;
  }
}

TEST(ZoomView, OpensStretchedAndTheFirstGestureZoomsToCoverCentred) {
  const Size picture{6000, 4000};
  const double cover = 130.0 / 4000;
  const double shown = 136 / cover;
  // At cover 0.0325 the visible width is about 4184.6 picture pixels, centred at left ≈ 907.7,
  // with the full height shown.
  const PictureRect centred{(6000 - shown) / 2, 0, shown, 4000};
  struct Case {
    const char* name;
    void (*gesture)(ZoomView&);
    PictureRect want;
  };
  // A drag right by 10 box pixels moves the visible rectangle left by 10/cover ≈ 307.7 picture
  // pixels. PanLeft moves it right by one box pixel, 1/cover ≈ 30.8. Zoom out leaves it at cover,
  // since cover is the lowest scale.
  const Case cases[] = {
      {"a zero wheel turn", [](ZoomView& v) { v.wheel(0, {68, 65}); }, centred},
      {"a zero drag", [](ZoomView& v) { v.pan(0, 0); }, centred},
      {"a drag right by 10", [](ZoomView& v) { v.pan(10, 0); }, {centred.left - 10 / cover, 0, shown, 4000}},
      {"Ctrl+arrow left", [](ZoomView& v) { v.key(ZoomKey::PanLeft, false); },
       {centred.left + 1 / cover, 0, shown, 4000}},
      {"zoom out: already at cover", [](ZoomView& v) { v.key(ZoomKey::ZoomOut, false); }, centred},
  };
  // Every case starts stretched; even a zero gesture must switch the view to zoomed.
  for (const Case& c : cases) {
    ZoomView view(picture, kPictureBox);
    EXPECT_FALSE(view.zoomed()) << c.name;
    expectRect(view.visible(), {0, 0, 6000, 4000}, c.name);
    c.gesture(view);
    EXPECT_TRUE(view.zoomed()) << c.name;
    expectRect(view.visible(), c.want, c.name);
    expectFilled(view, picture, c.name);
  }
}

TEST(ZoomView, ZoomKeepsThePointUnderTheCursorUnlessAnEdgeStopsIt) {
  struct Case {
    const char* name;
    Size picture;
    std::vector<double> deltas;  // wheel turns before the one tested, about the centre; 0 zooms to cover
    double delta;
    PointF cursor;
    bool stopped;  // an edge or a scale limit moves the point
  };
  // A delta of 0 in deltas only switches to cover. In the last case, 2400 is 20 notches, so
  // 1.25^20 ≈ 86.7 times cover 0.0325 exceeds 1 and is already clamped to 1:1 before the tested
  // turn. In the case before it, −360 from one notch above cover would fall below cover.
  const Case cases[] = {
      {"in at the centre", {6000, 4000}, {0}, 120, {68, 65}, false},
      {"in at the top-left corner of the box", {6000, 4000}, {0}, 120, {0, 0}, false},
      {"in at the bottom-right corner of the box", {6000, 4000}, {0}, 120, {136, 130}, false},
      {"in, off-centre, deep", {6000, 4000}, {600, 600}, 120, {20, 100}, false},
      {"out at the centre from deep", {6000, 4000}, {1200}, -120, {68, 65}, false},
      {"a small picture in", {100, 80}, {0}, 240, {30, 40}, false},
      {"out at a corner beyond cover: the edge stops it", {6000, 4000}, {120}, -360, {0, 0}, true},
      {"in past 1:1: the scale stops it", {6000, 4000}, {2400}, 120, {10, 10}, true},
  };
  for (const Case& c : cases) {
    ZoomView view(c.picture, kPictureBox);
    for (const double d : c.deltas) view.wheel(d, {68, 65});
    const PointF before = view.pictureAt(c.cursor);
    const double scale = view.scale();
    view.wheel(c.delta, c.cursor);
    const PointF after = view.pictureAt(c.cursor);
    expectFilled(view, c.picture, c.name);
    if (c.stopped) {
      // A clamped case passes if the point under the cursor moved or the scale missed the
      // unclamped factor.
      EXPECT_TRUE(std::abs(after.x - before.x) > 1e-6 || std::abs(after.y - before.y) > 1e-6 ||
                  std::abs(view.scale() - scale * std::pow(1.25, c.delta / 120)) > 1e-9)
          << c.name;
      continue;
    }
    // Unclamped, each 120 units multiply the scale by 1.25, and the picture point under the cursor
    // stays put.
    EXPECT_NEAR(view.scale(), scale * std::pow(1.25, c.delta / 120), 1e-12) << c.name;
    EXPECT_NEAR(after.x, before.x, 1e-6) << c.name;
    EXPECT_NEAR(after.y, before.y, 1e-6) << c.name;
  }
}

TEST(ZoomView, WheelDeltasOfAnySizeGiveTheMatchingFraction) {
  struct Case {
    const char* name;
    std::vector<double> deltas;
    double factor;  // of the cover scale
  };
  // Deltas add up as an exponent of 1.25 per 120, so 7 + 113 and eight steps of 15 both give one
  // notch. The first turn starts from cover, not from the stretched scale.
  const Case cases[] = {
      {"one notch", {120}, 1.25},
      {"two half notches", {60, 60}, 1.25},
      {"eight high-resolution steps of 15", {15, 15, 15, 15, 15, 15, 15, 15}, 1.25},
      {"a quarter notch", {30}, std::pow(1.25, 0.25)},
      {"odd units", {7, 113}, 1.25},
      {"in and out again", {240, -240}, 1},
      {"three notches", {360}, 1.25 * 1.25 * 1.25},
  };
  for (const Case& c : cases) {
    ZoomView view({6000, 4000}, kPictureBox);
    for (const double d : c.deltas) view.wheel(d, {50, 50});
    EXPECT_NEAR(view.scale(), c.factor * view.coverScale(), 1e-12) << c.name;
  }
}

TEST(ZoomView, ScaleAndPositionStayWithinTheClamps) {
  const Size picture{6000, 4000};
  struct Case {
    const char* name;
    void (*gestures)(ZoomView&);
    double scale;  // 0: not checked
    PictureRect want;
  };
  const double shown = 136 / (130.0 / 4000);
  // 12000 is 100 notches, far past 1:1. A want of zero width skips the rectangle check.
  const Case cases[] = {
      {"zoom out below cover", [](ZoomView& v) { v.wheel(-1200, {10, 10}); }, 130.0 / 4000,
       {(6000 - shown) / 2, 0, shown, 4000}},
      {"zoom in past 1:1 stops at 1", [](ZoomView& v) { v.wheel(12000, {68, 65}); }, 1, {0, 0, 0, 0}},
      {"drag far right: the left edge stops it", [](ZoomView& v) { v.pan(100000, 0); }, 0, {0, 0, shown, 4000}},
      {"drag far left: the right edge", [](ZoomView& v) { v.pan(-100000, 0); }, 0, {6000 - shown, 0, shown, 4000}},
      {"drag down at cover: the height is all shown", [](ZoomView& v) { v.pan(0, 50); }, 0,
       {(6000 - shown) / 2, 0, shown, 4000}},
      {"at 1:1 drag to the bottom-right corner",
       [](ZoomView& v) {
         v.wheel(12000, {68, 65});
         v.pan(-1e6, -1e6);
       },
       1, {6000 - 136, 4000 - 130, 136, 130}},
      {"at 1:1 a drag of 5 moves 5 picture pixels",
       [](ZoomView& v) {
         v.wheel(12000, {0, 0});
         v.pan(-1e6, -1e6);
         v.pan(5, 3);
       },
       1, {6000 - 141, 4000 - 133, 136, 130}},
  };
  for (const Case& c : cases) {
    ZoomView view(picture, kPictureBox);
    c.gestures(view);
    expectFilled(view, picture, c.name);
    if (c.scale > 0) {
      EXPECT_NEAR(view.scale(), c.scale, 1e-12) << c.name;
    }
    if (c.want.width > 0) expectRect(view.visible(), c.want, c.name);
  }
}

TEST(ZoomView, KeysZoomAboutTheCentrePanAndReset) {
  const Size picture{1000, 1000};
  // For a square picture of 1000, the width fills: 136/1000 beats 130/1000.
  const double cover = 0.136;
  struct Case {
    const char* name;
    std::vector<std::pair<ZoomKey, bool>> keys;
    bool zoomed;
    double scale;
    PointF centre;  // the picture point at the box's centre
  };
  const double mid = 500;
  // PanRight moves the picture right, so the point at the box centre moves left by 1/scale picture
  // pixels. Shift makes a step 10 box pixels. After Reset the view is stretched, yet scale() still
  // reports cover, and the next ZoomIn starts again from cover.
  const Case cases[] = {
      {"zoom in: the centre stays", {{ZoomKey::ZoomIn, false}}, true, cover * 1.25, {mid, mid}},
      {"zoom in, out", {{ZoomKey::ZoomIn, false}, {ZoomKey::ZoomOut, false}}, true, cover, {mid, mid}},
      {"zoom in, right by 1: the picture moves right",
       {{ZoomKey::ZoomIn, false}, {ZoomKey::PanRight, false}}, true, cover * 1.25, {mid - 1 / (cover * 1.25), mid}},
      {"zoom in, Shift+down: 10 box pixels",
       {{ZoomKey::ZoomIn, false}, {ZoomKey::PanDown, true}}, true, cover * 1.25, {mid, mid - 10 / (cover * 1.25)}},
      {"zoom in, up and left",
       {{ZoomKey::ZoomIn, false}, {ZoomKey::PanUp, false}, {ZoomKey::PanLeft, true}}, true, cover * 1.25,
       {mid + 10 / (cover * 1.25), mid + 1 / (cover * 1.25)}},
      {"reset after zoom", {{ZoomKey::ZoomIn, false}, {ZoomKey::Reset, false}}, false, cover, {500, 500}},
      {"reset from the stretched view", {{ZoomKey::Reset, false}}, false, cover, {500, 500}},
      {"zoom in twice and back to stretched, then in again: from cover",
       {{ZoomKey::ZoomIn, false}, {ZoomKey::ZoomIn, false}, {ZoomKey::Reset, false}, {ZoomKey::ZoomIn, false}},
       true, cover * 1.25, {mid, mid}},
  };
  for (const Case& c : cases) {
    ZoomView view(picture, kPictureBox);
    for (const auto& [key, shift] : c.keys) view.key(key, shift);
    EXPECT_EQ(view.zoomed(), c.zoomed) << c.name;
    EXPECT_NEAR(view.scale(), c.scale, 1e-12) << c.name;
    // (68, 65) is the box's centre.
    const PointF centre = view.pictureAt({68, 65});
    EXPECT_NEAR(centre.x, c.centre.x, 1e-6) << c.name;
    EXPECT_NEAR(centre.y, c.centre.y, 1e-6) << c.name;
  }
}

TEST(ZoomView, ResetShowsTheWholePictureStretched) {
  ZoomView view({640, 480}, kPictureBox);
  view.wheel(480, {10, 20});
  view.pan(7, -3);
  view.reset();
  EXPECT_FALSE(view.zoomed());
  expectRect(view.visible(), {0, 0, 640, 480}, "stretched");
  // Stretched, each axis maps separately, so the box's bottom-right corner lands on the picture's
  // bottom-right corner even though 640 by 480 has a different shape from the box.
  EXPECT_NEAR(view.pictureAt({136, 130}).x, 640, kNear);
  EXPECT_NEAR(view.pictureAt({136, 130}).y, 480, kNear);
}

// A phone stores a portrait photo as a landscape one with orientation 6 or 8:
// the view zooms the upright picture, so cover comes from its width.
TEST(ZoomView, ZoomsTheUprightPicture) {
  const Size stored{4000, 3000};
  // Each of these orientations swaps the axes, giving a 3000 by 4000 upright picture. Cover is
  // then 136/3000, and the visible height is 130/(136/3000) ≈ 2867.6, centred at top ≈ 566.2.
  for (const Orientation o : {Orientation::TurnedRight, Orientation::TurnedLeft, Orientation::Transposed}) {
    ZoomView view(storedSize(stored, o), kPictureBox);
    EXPECT_NEAR(view.coverScale(), 136.0 / 3000, kNear);
    view.wheel(0, {0, 0});
    expectRect(view.visible(), {0, (4000 - 130 / (136.0 / 3000)) / 2, 3000, 130 / (136.0 / 3000)}, "portrait");
  }
}

TEST(ZoomView, WithoutAPictureNothingHappens) {
  // A default view has no picture: gestures leave it unzoomed with an empty visible rectangle.
  ZoomView view;
  view.wheel(120, {68, 65});
  view.pan(5, 5);
  view.key(ZoomKey::ZoomIn, false);
  EXPECT_FALSE(view.zoomed());
  expectRect(view.visible(), {0, 0, 0, 0}, "no picture");
}

}  // namespace
}  // namespace moxilo
