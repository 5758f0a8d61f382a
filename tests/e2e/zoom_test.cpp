// Zoom and pan with real input (SendInput): the wheel over the box, a
// drag and the clamp that stops it, a double-click back to stretched, the
// zoom keys beside the plain ones that do nothing, an animated GIF zoomed
// while it plays, and Save and Copy of a zoomed avatar, which hold exactly what
// the box shows. The picture is a red disc on white paper with blue squares in
// its corners, written here, so every state has a shape worked out from the
// scale: one wheel notch over the centre shows a round disc of 1.25 times the
// cover scale's diameter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>  // jpeglib.h, in jpeg_test_file.h, uses FILE
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "box_gestures.h"
#include "dialog_helpers.h"

// After windows.h, which dialog_helpers.h brings in.
#include <commctrl.h>

#include "gif_writer.h"
#include "picture/full_size_sink.h"
#include "picture/png/png_decoder.h"
#include "picture/zoom/region_decode.h"
#include "picture/zoom/zoom_view.h"
#include "tests/unit/jpeg_test_file.h"
#include "ui/picture_box_win.h"

namespace e2e {
namespace {

constexpr std::uint32_t kPaper = 0xFFFFFF, kDisc = 0xFF0000, kMark = 0x0000FF;
constexpr int kBoxWidth = 136, kBoxHeight = 130;
constexpr double kZoomPerNotch = 1.25;

// The disc picture at `size` times 400 x 200: a disc of radius 60 in the
// middle and a 20-pixel square in each corner, all times `size`. Twice the
// size holds more pixels than the open keeps for zooming, so its full-detail
// views come from the worker.
struct DiscPicture {
  int size;
  int width() const { return 400 * size; }
  int height() const { return 200 * size; }
  double radius() const { return 60.0 * size; }
  int mark() const { return 20 * size; }
  // Box pixels per picture pixel at cover (the height fills the box) and one notch in.
  double cover() const { return static_cast<double>(kBoxHeight) / height(); }
  double notch() const { return cover() * kZoomPerNotch; }
};
constexpr DiscPicture kBigDisc{2};
constexpr DiscPicture kSmallDisc{1};

std::string bmpFileOf(int width, int height, const std::function<std::uint32_t(int x, int y)>& colourAt) {
  const int stride = (width * 3 + 3) / 4 * 4;
  std::string out(54 + static_cast<size_t>(stride) * height, '\0');
  auto put32 = [&](size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>(v >> (8 * i));
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, static_cast<std::uint32_t>(out.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(width));
  put32(22, static_cast<std::uint32_t>(height));
  out[26] = 1;
  out[28] = 24;
  for (int y = 0; y < height; ++y) {
    const size_t row = 54 + static_cast<size_t>(stride) * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = colourAt(x, y);
      out[row + x * 3] = static_cast<char>(c);
      out[row + x * 3 + 1] = static_cast<char>(c >> 8);
      out[row + x * 3 + 2] = static_cast<char>(c >> 16);
    }
  }
  return out;
}

std::uint32_t discColourAt(const DiscPicture& disc, int x, int y) {
  const bool left = x < disc.mark(), top = y < disc.mark();
  const bool right = x >= disc.width() - disc.mark(), bottom = y >= disc.height() - disc.mark();
  if ((left || right) && (top || bottom)) return kMark;
  const double dx = x + 0.5 - disc.width() / 2.0, dy = y + 0.5 - disc.height() / 2.0;
  return dx * dx + dy * dy <= disc.radius() * disc.radius() ? kDisc : kPaper;
}

fs::path placeDisc(const Moxilo& app, const DiscPicture& disc) {
  const fs::path file = app.folder() / L"disc.bmp";
  writeFile(file, bmpFileOf(disc.width(), disc.height(), [&](int x, int y) { return discColourAt(disc, x, y); }));
  return file;
}

// The disc as a progressive JPEG (4:2:0).
fs::path placeProgressiveDisc(const Moxilo& app, const DiscPicture& disc) {
  const fs::path file = app.folder() / L"disc.jpg";
  const moxilo::ByteBuffer jpeg = moxilo::test::encodeTestJpeg(
      disc.width(), disc.height(), 3, JCS_RGB,
      [](jpeg_compress_struct& cinfo) {
        jpeg_set_quality(&cinfo, 90, TRUE);
        jpeg_simple_progression(&cinfo);
      },
      [&](int y, JSAMPLE* row) {
        for (int x = 0; x < disc.width(); ++x) {
          const std::uint32_t c = discColourAt(disc, x, y);
          for (int k = 0; k < 3; ++k) row[3 * x + k] = static_cast<JSAMPLE>(c >> (16 - 8 * k));
        }
      });
  writeFile(file, std::string(jpeg.begin(), jpeg.end()));
  return file;
}

bool isDisc(std::uint32_t c) { return (c >> 16 & 0xFF) > 128 && (c >> 8 & 0xFF) < 128 && (c & 0xFF) < 128; }
bool isMark(std::uint32_t c) { return (c >> 16 & 0xFF) < 128 && (c >> 8 & 0xFF) < 128 && (c & 0xFF) > 128; }

// The first and last pixel of the disc along a row or a column of the box.
struct DiscRun {
  int first = -1, last = -1;
  int length() const { return first < 0 ? 0 : last - first + 1; }
  double middle() const { return (first + last + 1) / 2.0; }
};
DiscRun discRun(const Pixels& box, int fixed, bool alongRow) {
  DiscRun run;
  const int count = alongRow ? box.width : box.height;
  for (int i = 0; i < count; ++i) {
    if (!isDisc(alongRow ? box.at(i, fixed) : box.at(fixed, i))) continue;
    if (run.first < 0) run.first = i;
    run.last = i;
  }
  return run;
}

// A disc in the box as a scale and position say it must be: centred at
// (x, y) with `diameter` box pixels across each way, within a pixel (the
// middles within half a pixel, so that a one-pixel step shows). Says what it
// saw otherwise.
struct DiscShape {
  double x, y, width, height;
};
std::string mismatch(const Pixels& box, const DiscShape& want) {
  const DiscRun across = discRun(box, static_cast<int>(want.y), true);
  const DiscRun down = discRun(box, static_cast<int>(want.x), false);
  const bool ok = std::abs(across.length() - want.width) <= 1 && std::abs(down.length() - want.height) <= 1 &&
                  std::abs(across.middle() - want.x) <= 0.5 && std::abs(down.middle() - want.y) <= 0.5;
  if (ok) return {};
  return "across " + std::to_string(across.first) + ".." + std::to_string(across.last) + ", down " +
         std::to_string(down.first) + ".." + std::to_string(down.last);
}

DiscShape stretchedDisc(const DiscPicture& disc) {
  const double across = 2 * disc.radius() * kBoxWidth / disc.width();
  return {kBoxWidth / 2.0, kBoxHeight / 2.0, across, 2 * disc.radius() * kBoxHeight / disc.height()};
}
DiscShape zoomedDisc(double scale, const DiscPicture& disc, double x = kBoxWidth / 2.0, double y = kBoxHeight / 2.0) {
  return {x, y, 2 * disc.radius() * scale, 2 * disc.radius() * scale};
}

// Waits until the box shows `want`; the failure says what it showed last.
::testing::AssertionResult showsDisc(const Moxilo& app, const DiscShape& want) {
  Pixels last;
  if (waitForBox(app, [&](const Pixels& box) { return mismatch(box, want).empty(); }, last)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "want a disc " << want.width << " x " << want.height << " at (" << want.x
                                       << ", " << want.y << "), saw " << mismatch(last, want);
}

bool sameBox(const Pixels& a, const Pixels& b) { return a.width == b.width && a.height == b.height && a.data == b.data; }

::testing::AssertionResult showsExactly(const Moxilo& app, const Pixels& want) {
  Pixels last;
  if (waitForBox(app, [&](const Pixels& box) { return sameBox(box, want); }, last)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the box differs from the pixels wanted";
}

// The full-detail view that the worker must end with, decoded here from the
// same file for the rectangle the same gestures give.
moxilo::StillImage fullDetailView(const fs::path& file, const DiscPicture& disc,
                                  const std::function<void(moxilo::ZoomView&)>& gestures) {
  moxilo::ZoomView view(moxilo::Size{disc.width(), disc.height()}, moxilo::kPictureBox);
  gestures(view);
  const std::string text = readFile(file);
  const moxilo::ByteBuffer bytes(text.begin(), text.end());
  moxilo::StillImage image;
  if (const std::optional<moxilo::StillSource> source = moxilo::readStillSource(bytes)) {
    moxilo::decodeView(bytes, *source, view.visible(), moxilo::kPictureBox, image);
  }
  return image;
}

// Waits until the box shows `want` everywhere but under the Badge.
::testing::AssertionResult showsAroundBadge(const Moxilo& app, const moxilo::StillImage& want) {
  const RECT badge = badgeInBox(app);
  int differing = 0;
  Pixels last;
  const bool same = waitForBox(app, [&](const Pixels& box) {
    if (box.width != want.size.width || box.height != want.size.height) return false;
    differing = 0;
    for (int y = 0; y < box.height; ++y) {
      for (int x = 0; x < box.width; ++x) {
        const bool underBadge = x >= badge.left && x < badge.right && y >= badge.top && y < badge.bottom;
        if (!underBadge && box.at(x, y) != (want.pixels[static_cast<size_t>(y) * box.width + x] & 0xFFFFFF)) {
          ++differing;
        }
      }
    }
    return differing == 0;
  }, last);
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " pixels differ from the full-detail view";
}

// A program with the disc opened and shown stretched; its pixels in `stretched`.
void openDisc(const Moxilo& app, const DiscPicture& disc, Pixels& stretched) {
  parkPointer(app);
  openThrough(app, placeDisc(app, disc));
  ASSERT_TRUE(showsDisc(app, stretchedDisc(disc))) << "a picture opens stretched";
  stretched = boxOnScreen(app);
}

TEST(Zoom, OneWheelNotchOverTheCentreShowsARoundDiscOfTheScalesSize) {
  Moxilo app;
  Pixels stretched;
  ASSERT_NO_FATAL_FAILURE(openDisc(app, kBigDisc, stretched));
  wheelOver(app, kBoxWidth / 2, kBoxHeight / 2, WHEEL_DELTA);
  EXPECT_TRUE(showsDisc(app, zoomedDisc(kBigDisc.notch(), kBigDisc)));
  EXPECT_TRUE(showsAroundBadge(app, fullDetailView(app.folder() / L"disc.bmp", kBigDisc, [](moxilo::ZoomView& view) {
    view.wheel(WHEEL_DELTA, moxilo::PointF{kBoxWidth / 2, kBoxHeight / 2});
  }))) << "the worker's full-detail view replaces the quick one";
  wheelOver(app, kBoxWidth / 2, kBoxHeight / 2, -WHEEL_DELTA);
  EXPECT_TRUE(showsDisc(app, zoomedDisc(kBigDisc.cover(), kBigDisc))) << "back out to cover, still zoomed";
  wheelOver(app, kBoxWidth / 2, kBoxHeight / 2, -WHEEL_DELTA);
  EXPECT_TRUE(showsDisc(app, zoomedDisc(kBigDisc.cover(), kBigDisc))) << "never below cover";
}

// A progressive JPEG's full-detail views come from the coefficients its open
// kept, with the very pixels of a decode from the file.
TEST(Zoom, AProgressiveJpegsFullDetailViewIsTheDecodeFromTheFile) {
  Moxilo app;
  parkPointer(app);
  const fs::path file = placeProgressiveDisc(app, kBigDisc);
  openThrough(app, file);
  Pixels last;
  ASSERT_TRUE(waitForBox(app, [](const Pixels& box) { return discRun(box, box.height / 2, true).length() > 0; }, last))
      << "the picture opens";
  wheelOver(app, kBoxWidth / 2, kBoxHeight / 2, WHEEL_DELTA);
  EXPECT_TRUE(showsAroundBadge(app, fullDetailView(file, kBigDisc, [](moxilo::ZoomView& view) {
    view.wheel(WHEEL_DELTA, moxilo::PointF{kBoxWidth / 2, kBoxHeight / 2});
  })));
  wheelOver(app, kBoxWidth / 3, kBoxHeight / 4, 2 * WHEEL_DELTA);
  EXPECT_TRUE(showsAroundBadge(app, fullDetailView(file, kBigDisc, [](moxilo::ZoomView& view) {
    view.wheel(WHEEL_DELTA, moxilo::PointF{kBoxWidth / 2, kBoxHeight / 2});
    view.wheel(2 * WHEEL_DELTA, moxilo::PointF{kBoxWidth / 3, kBoxHeight / 4});
  }))) << "zoomed in further, off-centre";
}

TEST(Zoom, DragsMoveThePictureOneToOneUntilTheClampStopsThem) {
  Moxilo app;
  Pixels stretched;
  ASSERT_NO_FATAL_FAILURE(openDisc(app, kBigDisc, stretched));
  const double scale = kBigDisc.notch();
  const double radius = kBigDisc.radius() * scale;
  const struct {
    const char* name;
    POINT by;
    int row;          // where the disc's left edge is read
    double leftEdge;  // box pixels
    bool markInTopLeftCorner;
  } cases[] = {
      {"left and up", {-10, -8}, 57, 58 - radius, false},
      {"right", {30, 0}, 65, 98 - radius, false},
      // The picture's top-left corner meets the box's: the disc's centre is
      // the picture's, at (400, 200) picture pixels.
      {"far past the top-left corner", {200, 200}, 81, 400 * scale - radius, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wheelOver(app, kBoxWidth / 2, kBoxHeight / 2, WHEEL_DELTA);
    ASSERT_TRUE(showsDisc(app, zoomedDisc(scale, kBigDisc)));
    drag(app, POINT{40, 40}, c.by);
    Pixels last;
    EXPECT_TRUE(waitForBox(app, [&](const Pixels& box) {
      const DiscRun across = discRun(box, c.row, true);
      return std::abs(across.first + 0.5 - c.leftEdge) <= 1 &&
             isMark(box.at(2, 2)) == c.markInTopLeftCorner && isMark(box.at(14, 14)) == c.markInTopLeftCorner &&
             !isMark(box.at(18, 2));
    }, last)) << "left edge at " << discRun(last, c.row, true).first << ", want " << c.leftEdge;
    doubleClick(app, 40, 20);
    EXPECT_TRUE(showsExactly(app, stretched)) << "a double-click goes back to stretched";
  }
}

TEST(Zoom, KeysZoomAndPanWhilePlainKeysDoNothing) {
  Moxilo app;
  Pixels stretched;
  ASSERT_NO_FATAL_FAILURE(openDisc(app, kBigDisc, stretched));
  const HWND focused = app.focus();
  const double notch = kBigDisc.notch(), cover = kBigDisc.cover();
  const double cx = kBoxWidth / 2.0, cy = kBoxHeight / 2.0;
  const struct {
    const char* name;
    UINT key;
    std::initializer_list<UINT> modifiers;
    std::optional<DiscShape> want;  // none: stretched
  } cases[] = {
      {"Left alone", VK_LEFT, {}, std::nullopt},
      {"Right alone", VK_RIGHT, {}, std::nullopt},
      {"Up alone", VK_UP, {}, std::nullopt},
      {"Down alone", VK_DOWN, {}, std::nullopt},
      {"F1", VK_F1, {}, std::nullopt},
      {"= alone", VK_OEM_PLUS, {}, std::nullopt},
      {"Ctrl+=", VK_OEM_PLUS, {VK_CONTROL}, zoomedDisc(notch, kBigDisc)},
      {"Ctrl+Right", VK_RIGHT, {VK_CONTROL}, zoomedDisc(notch, kBigDisc, cx + 1)},
      {"Ctrl+Shift+Right", VK_RIGHT, {VK_CONTROL, VK_SHIFT}, zoomedDisc(notch, kBigDisc, cx + 11)},
      {"Ctrl+Left", VK_LEFT, {VK_CONTROL}, zoomedDisc(notch, kBigDisc, cx + 10)},
      {"Ctrl+Down", VK_DOWN, {VK_CONTROL}, zoomedDisc(notch, kBigDisc, cx + 10, cy + 1)},
      // About the centre: the offsets shrink by the zoom; the height fills the box at cover.
      {"Ctrl+numpad -", VK_SUBTRACT, {VK_CONTROL}, zoomedDisc(cover, kBigDisc, cx + 8, cy)},
      {"Ctrl+numpad +", VK_ADD, {VK_CONTROL}, zoomedDisc(notch, kBigDisc, cx + 10, cy)},
      {"Ctrl+-", VK_OEM_MINUS, {VK_CONTROL}, zoomedDisc(cover, kBigDisc, cx + 8, cy)},
      {"Ctrl+0", '0', {VK_CONTROL}, std::nullopt},
      {"Ctrl+Left from stretched zooms to cover first", VK_LEFT, {VK_CONTROL}, zoomedDisc(cover, kBigDisc, cx - 1)},
      {"Ctrl+0 again", '0', {VK_CONTROL}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sendKey(app.mainWindow(), c.key, c.modifiers);
    app.waitIdle();
    if (c.want) {
      EXPECT_TRUE(showsDisc(app, *c.want));
    } else {
      EXPECT_TRUE(showsExactly(app, stretched));
    }
    EXPECT_EQ(app.focus(), focused) << "the focus stays";
  }
}

// The Badge's nudges leave the zoom alone; a picture read anew, even the
// same file again after Open and Cancel, starts stretched.
TEST(Zoom, NudgesKeepItAndANewPictureStartsStretched) {
  Moxilo app;
  Pixels stretched;
  ASSERT_NO_FATAL_FAILURE(openDisc(app, kBigDisc, stretched));
  const struct {
    const char* name;
    std::function<void()> read;
  } cases[] = {
      {"Open then Cancel", [&] { cancel(app, showOpenDialog(app)); }},
      {"Open of the same file", [&] { openThrough(app, app.folder() / L"disc.bmp"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wheelOver(app, kBoxWidth / 2, kBoxHeight / 2, WHEEL_DELTA);
    ASSERT_TRUE(showsDisc(app, zoomedDisc(kBigDisc.notch(), kBigDisc)));
    const RECT badge = badgeInBox(app);
    click(app.control(main_window::nudgeLeft));
    ASSERT_TRUE(waitUntil([&] { return badgeInBox(app).left == badge.left - 1; })) << "the Badge moves";
    EXPECT_TRUE(showsDisc(app, zoomedDisc(kBigDisc.notch(), kBigDisc))) << "the picture stays zoomed";
    click(app.control(main_window::nudgeRight));
    ASSERT_TRUE(waitUntil([&] { return badgeInBox(app).left == badge.left; }));
    c.read();
    EXPECT_TRUE(showsExactly(app, stretched));
  }
}

// A GIF whose left part changes colour each frame (red, green) and whose
// right part stays blue: zoomed one notch in, every frame shows the boundary
// where that scale puts it, not where stretching does.
TEST(Zoom, AnAnimationIsZoomedAsAWholeAndKeepsPlaying) {
  constexpr int kWidth = 64, kHeight = 32, kBoundary = 24;
  GifFile gif{.width = kWidth, .height = kHeight, .frames = {}, .delay = 10, .controlExtension = true,
              .netscapeLoops = 0};
  for (int colour : {0, 1}) {
    std::vector<int> frame;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) frame.push_back(x < kBoundary ? colour : 2);
    }
    gif.frames.push_back(frame);
  }
  Moxilo app;
  parkPointer(app);
  const fs::path file = app.folder() / L"animation.gif";
  writeFile(file, writeGif(gif));
  openThrough(app, file);
  const double cover = std::max(static_cast<double>(kBoxWidth) / kWidth, static_cast<double>(kBoxHeight) / kHeight);
  const double scale = cover * kZoomPerNotch;
  const double left = kWidth / 2.0 - kBoxWidth / 2.0 / scale;
  const double zoomedBoundary = (kBoundary - left) * scale;
  const double stretchedBoundary = kBoundary * static_cast<double>(kBoxWidth) / kWidth;
  auto boundaryAt = [](const Pixels& box) {
    for (int x = 0; x < box.width; ++x) {
      if (isMark(box.at(x, kBoxHeight / 2))) return x;
    }
    return -1;
  };
  Pixels last;
  ASSERT_TRUE(waitForBox(app, [&](const Pixels& box) { return std::abs(boundaryAt(box) - stretchedBoundary) <= 1; },
                         last));
  wheelOver(app, kBoxWidth / 2, kBoxHeight / 2, WHEEL_DELTA);
  for (std::uint32_t colour : {kGifPalette[0], kGifPalette[1], kGifPalette[0]}) {
    EXPECT_TRUE(waitForBox(app, [&](const Pixels& box) {
      return std::abs(boundaryAt(box) - zoomedBoundary) <= 1 && box.at(5, kBoxHeight / 2) == colour;
    }, last)) << "frame " << hex(colour) << ": boundary at " << boundaryAt(last) << ", want " << zoomedBoundary;
  }
}

// Pictures opened one after another while the last one's full-detail views
// are still being decoded (wheel turns just before each open) and while an
// animation plays: every worker reads bytes it shares, so the program stays
// alive and ends showing the last picture.
TEST(Zoom, PicturesOpenedInQuickSuccessionWhileViewsAndAnAnimationRun) {
  constexpr DiscPicture kHugeDisc{6};  // 2400 x 1200: each full-detail view takes a while
  Moxilo app;
  parkPointer(app);
  const fs::path progressive = placeProgressiveDisc(app, kHugeDisc);
  const fs::path bmp = app.folder() / L"huge-disc.bmp";
  writeFile(bmp, bmpFileOf(kHugeDisc.width(), kHugeDisc.height(), [&](int x, int y) {
    return discColourAt(kHugeDisc, x, y);
  }));
  GifFile gif{.width = 64, .height = 32, .frames = {}, .delay = 1, .controlExtension = true, .netscapeLoops = 0};
  for (int colour : {0, 1, 2}) gif.frames.emplace_back(64 * 32, colour);
  const fs::path animation = app.folder() / L"animation.gif";
  writeFile(animation, writeGif(gif));

  for (int round = 0; round < 3; ++round) {
    for (const fs::path& file : {progressive, animation, bmp}) {
      openThrough(app, file);
      for (int turn = 0; turn < 3; ++turn) wheelOver(app, kBoxWidth / 3 + 10 * turn, kBoxHeight / 3, WHEEL_DELTA);
    }
  }
  openThrough(app, bmp);
  ASSERT_TRUE(app.running());
  EXPECT_TRUE(showsDisc(app, stretchedDisc(kHugeDisc))) << "the last picture, stretched";
}

// An icon, which the system scales as it draws it, zooms like any picture:
// the 32 x 32 quadrants one notch in and dragged until its left edge meets
// the box's puts the line between red and green at 16 times the scale.
TEST(Zoom, AnIconZoomsLikeAnyPicture) {
  constexpr int kSide = 32;
  constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00;
  constexpr int kRow = 20;  // across the top quadrants, above the Badge
  Moxilo app;
  parkPointer(app);
  openThrough(app, placeFixture(app, "quadrants.ico", "quadrants.ico"));
  const auto lineAt = [&](const Pixels& box, double x) {
    return closeTo(box.at(static_cast<int>(x) - 4, kRow), kRed, 8) &&
           closeTo(box.at(static_cast<int>(x) + 4, kRow), kGreen, 8);
  };
  Pixels stretched;
  ASSERT_TRUE(waitForBox(app, [&](const Pixels& box) { return lineAt(box, kBoxWidth / 2.0); }, stretched));
  const double scale = std::max(static_cast<double>(kBoxWidth), static_cast<double>(kBoxHeight)) / kSide *
                       kZoomPerNotch;
  wheelOver(app, kBoxWidth / 2, kBoxHeight / 2, WHEEL_DELTA);
  drag(app, POINT{40, 40}, POINT{40, 0});
  Pixels last;
  EXPECT_TRUE(waitForBox(app, [&](const Pixels& box) { return lineAt(box, kSide / 2 * scale); }, last))
      << "at " << kSide / 2 * scale << ": " << hex(last.at(static_cast<int>(kSide / 2 * scale) - 4, kRow)) << ", "
      << hex(last.at(static_cast<int>(kSide / 2 * scale) + 4, kRow));
  doubleClick(app, 40, 20);
  EXPECT_TRUE(showsExactly(app, stretched)) << "a double-click goes back to stretched";
}

// Save and Copy of a zoomed avatar: the file, the clipboard's bitmap and its
// PNG all hold the box as the screen shows it, Badge included; pasting the
// copy back shows the same pixels.
TEST(Zoom, SaveAndCopyHoldTheZoomedBoxAsShown) {
  Moxilo app;
  Pixels stretched;
  ASSERT_NO_FATAL_FAILURE(openDisc(app, kSmallDisc, stretched));
  wheelOver(app, kBoxWidth / 2, kBoxHeight / 2, WHEEL_DELTA);
  ASSERT_TRUE(showsDisc(app, zoomedDisc(kSmallDisc.notch(), kSmallDisc)));
  drag(app, POINT{40, 40}, POINT{12, 5});
  ASSERT_TRUE(showsDisc(app, zoomedDisc(kSmallDisc.notch(), kSmallDisc, kBoxWidth / 2.0 + 12, kBoxHeight / 2.0 + 5)));
  const Pixels shown = boxOnScreen(app);

  const fs::path saved = app.folder() / L"avatar.bmp";
  saveThrough(app, saved);
  const Pixels file = bmpPixels(readFile(saved));
  EXPECT_TRUE(sameBox(file, shown)) << "Save writes the box as shown";

  ASSERT_TRUE(waitUntil([] { return OpenClipboard(nullptr) != FALSE; })) << "clipboard held";
  EmptyClipboard();
  CloseClipboard();
  sendKey(app.mainWindow(), 'C', {VK_CONTROL});
  const UINT pngFormat = RegisterClipboardFormatW(L"PNG");
  ASSERT_TRUE(waitUntil([&] { return IsClipboardFormatAvailable(CF_DIB) && IsClipboardFormatAvailable(pngFormat); }));
  std::string dib, png;
  ASSERT_TRUE(waitUntil([] { return OpenClipboard(nullptr) != FALSE; })) << "clipboard held";
  for (auto [format, bytes] : {std::pair<UINT, std::string*>{CF_DIB, &dib}, {pngFormat, &png}}) {
    HGLOBAL block = GetClipboardData(format);
    const char* data = block ? static_cast<const char*>(GlobalLock(block)) : nullptr;
    if (data != nullptr) {
      bytes->assign(data, GlobalSize(block));
      GlobalUnlock(block);
    }
  }
  CloseClipboard();

  ASSERT_GE(dib.size(), 40u);
  EXPECT_EQ(le32(dib, 0), 40u) << "a plain info header";
  EXPECT_EQ(static_cast<int>(le32(dib, 4)), kBoxWidth);
  EXPECT_EQ(static_cast<int>(le32(dib, 8)), kBoxHeight) << "bottom-up";
  EXPECT_EQ(le16(dib, 14), 24);
  std::string asFile = "BM" + std::string(12, '\0') + dib;
  asFile[10] = 54;
  EXPECT_TRUE(sameBox(bmpPixels(asFile), shown)) << "the clipboard's bitmap is the box as shown";

  moxilo::FullSizeSink sink;
  const moxilo::ByteBuffer pngBytes(png.begin(), png.end());
  ASSERT_EQ(moxilo::decodePng(pngBytes, sink), moxilo::DecodeStatus::Ok);
  const moxilo::StillImage& decoded = sink.image();
  EXPECT_TRUE(sameBox(Pixels{decoded.size.width, decoded.size.height, decoded.pixels}, shown))
      << "the clipboard's PNG is the box as shown";

  doubleClick(app, 40, 20);
  ASSERT_TRUE(showsExactly(app, stretched));
  sendKey(app.mainWindow(), 'V', {VK_CONTROL});
  EXPECT_TRUE(showsExactly(app, shown)) << "pasting the copy back shows the same pixels";
}

// A tip window of this thread, into the HWND that `found` points to.
BOOL CALLBACK findTip(HWND window, LPARAM found) {
  if (classOf(window) != L"tooltips_class32") return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// The box's own code in the driver: over the picture the cursor is the
// four-way arrow, and the tip says what the gestures do; neither without a
// picture. (Another process's cursor cannot be read under Wine: the handles
// differ between processes.)
TEST(Zoom, TheBoxShowsTheMoveCursorAndItsTipOnlyWithAPicture) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  ASSERT_TRUE(moxilo::PictureBox::registerClass(instance, moxilo::PictureBox::kClassStyle));
  HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, instance, nullptr);
  ASSERT_NE(parent, nullptr);
  moxilo::PictureBox* box = moxilo::PictureBox::create(parent, main_window::pictureBox, RECT{8, 14, 144, 144}, true);
  ASSERT_NE(box, nullptr);
  HWND tip = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), findTip, reinterpret_cast<LPARAM>(&tip));
  ASSERT_NE(tip, nullptr) << "the box makes its tip";
  EXPECT_EQ(GetWindow(tip, GW_OWNER), parent);
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  wchar_t text[80] = {};
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = box->window();
  tool.uId = reinterpret_cast<UINT_PTR>(box->window());
  tool.lpszText = text;
  SendMessageW(tip, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
  EXPECT_EQ(utf8(text), utf8Text(u8"滚轮缩放，拖动移动，双击还原"));

  const HCURSOR move = LoadCursorW(nullptr, IDC_SIZEALL);
  auto cursorOverBox = [&] {
    SetCursor(nullptr);
    SendMessageW(box->window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(box->window()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
  };
  EXPECT_NE(cursorOverBox(), move) << "no picture, nothing to move";
  const std::string picture = readFile(openSaveFixture("photo.jpg"));
  box->setPictureBytes(moxilo::ByteBuffer(picture.begin(), picture.end()));
  EXPECT_EQ(cursorOverBox(), move);
  SetCursor(nullptr);
  SendMessageW(box->window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(parent), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_NE(GetCursor(), move) << "over another window (the Badge) the box leaves the cursor alone";
  DestroyWindow(parent);
}

// A click makes the window active, as a user's hand would, and the tip shows
// where the pointer rests over the picture.
TEST(Zoom, RestingOverThePictureShowsWhatTheGesturesDo) {
  Moxilo app;
  Pixels stretched;
  ASSERT_NO_FATAL_FAILURE(openDisc(app, kSmallDisc, stretched));
  pointerInput(onScreen(app, 40, 20), MOUSEEVENTF_LEFTDOWN);
  pointerInput(onScreen(app, 40, 20), MOUSEEVENTF_LEFTUP);
  moveMouse(onScreen(app, 30, 30));
  moveMouse(onScreen(app, 31, 30));
  const HWND tip = app.waitForWindow(app.mainWindow(), L"tooltips_class32");
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(textOf(tip), utf8Text(u8"滚轮缩放，拖动移动，双击还原"));
  parkPointer(app);
  EXPECT_TRUE(showsExactly(app, stretched)) << "a click alone zooms nothing";
}

}  // namespace
}  // namespace e2e
