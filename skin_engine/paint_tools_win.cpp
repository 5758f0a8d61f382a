/*
 * Paints skin surfaces with GDI, then edits the pixels of a 32-bit DIB for the effects GDI lacks.
 * fillSolid, fillGradient and fillOutsideCorners draw through any HDC. DibCanvas owns a memory DC
 * with a top-down DIB section selected into it and exposes the pixel pointer. blendBand and
 * drawGlowingText change those pixels directly, after GdiFlush so that GDI's queued drawing lands
 * first. Pixels are read as 0x00RRGGBB words and blended with an alpha from 0 to kOpaqueAlpha.
 */
#include "skin_engine/paint_tools_win.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/top_down_dib_win.h"
#include "skin_engine/skin_theme_win.h"

namespace moxilo::skin_engine {
namespace {

// GradientFill takes 16-bit channels: the 8-bit value is their high byte.
constexpr int kColour16Shift = 8;

// The shift puts the 8-bit value in the high byte, so 255 becomes 0xFF00; the last member, alpha,
// is zero.
TRIVERTEX vertex(LONG x, LONG y, Rgb c) {
  return {x, y, static_cast<COLOR16>(c.red << kColour16Shift), static_cast<COLOR16>(c.green << kColour16Shift),
          static_cast<COLOR16>(c.blue << kColour16Shift), 0};
}

// Half-width of the blur window: each pass averages 2 * 3 + 1 = 7 neighbours.
constexpr int kGlowRadius = 3;
constexpr int kGlowStrength = 3;  // the halo's peak, as a multiple of the blurred coverage
// Rounds of box blur along rows and then columns: two come close enough to a
// Gaussian halo.
constexpr int kGlowBlurRounds = 2;

// One pass of a box blur along rows (stride 1) or columns (stride width).
void boxBlur(std::vector<int>& values, int width, int height, bool rows) {
  // One scratch line sized for the longer side, so the same buffer serves both a row pass and a
  // column pass.
  std::vector<int> line(static_cast<std::size_t>(std::max(width, height)));
  const int count = rows ? height : width;
  const int length = rows ? width : height;
  const int step = rows ? 1 : width;
  for (int i = 0; i < count; ++i) {
    // A row starts at i * width and steps by 1; a column starts at i and steps by width, so one
    // inner loop walks both.
    int* base = values.data() + (rows ? i * width : i);
    // The line is copied first so each average reads unblurred neighbours, not values this pass
    // has already written.
    for (int j = 0; j < length; ++j) line[static_cast<std::size_t>(j)] = base[j * step];
    for (int j = 0; j < length; ++j) {
      int sum = 0;
      for (int k = -kGlowRadius; k <= kGlowRadius; ++k) {
        const int at = j + k;
        // Neighbours outside the line count as zero while the divisor stays 7, so edges fade: a
        // line of all 255 ends with 255 * 4 / 7 = 145 at its last pixel.
        if (at >= 0 && at < length) sum += line[static_cast<std::size_t>(at)];
      }
      base[j * step] = sum / (2 * kGlowRadius + 1);
    }
  }
}

// Mixes each channel linearly: alpha 255 gives the colour and 0 keeps the pixel. For example, red
// 200 under red 100 at alpha 51 gives (200 * 204 + 100 * 51) / 255 = 180. The result's top byte is
// zero.
std::uint32_t blendPixel(std::uint32_t pixel, Rgb colour, int alpha) {
  const int inverse = kOpaqueAlpha - alpha;
  const int b = (static_cast<int>(pixel & 0xFF) * inverse + colour.blue * alpha) / kOpaqueAlpha;
  const int g = (static_cast<int>((pixel >> 8) & 0xFF) * inverse + colour.green * alpha) / kOpaqueAlpha;
  const int r = (static_cast<int>((pixel >> 16) & 0xFF) * inverse + colour.red * alpha) / kOpaqueAlpha;
  return static_cast<std::uint32_t>(r << 16 | g << 8 | b);
}

// Intersects with the canvas bounds so pixel loops stay inside the bitmap; a rectangle wholly
// outside comes back with right <= left or bottom <= top, which callers test.
RECT clipped(const RECT& rect, const DibCanvas& canvas) {
  return {std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0), std::min<LONG>(rect.right, canvas.width()),
          std::min<LONG>(rect.bottom, canvas.height())};
}

}  // namespace

// The colour is set on the DC itself for the stock DC_BRUSH, and it stays set after the call.
void fillSolid(HDC dc, const RECT& rect, COLORREF colour) {
  SetDCBrushColor(dc, colour);
  FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// Splits the height into count - 1 equal bands and fills each with a two-vertex vertical gradient
// from one stop to the next. With 3 stops and height 100, the bands are 0..50 and 50..100. When
// the height is smaller than the segment count, integer division leaves empty bands, which are
// skipped.
void fillGradient(HDC dc, const RECT& rect, const Gradient& gradient) {
  const int height = rect.bottom - rect.top;
  // Empty rectangles, and gradients with fewer than two stops, draw nothing.
  if (height <= 0 || rect.right <= rect.left || gradient.count < 2) return;
  const int segments = gradient.count - 1;
  for (int i = 0; i < segments; ++i) {
    const LONG top = rect.top + height * i / segments;
    const LONG bottom = rect.top + height * (i + 1) / segments;
    if (bottom <= top) continue;
    TRIVERTEX ends[2] = {vertex(rect.left, top, gradient.stops[i]), vertex(rect.right, bottom, gradient.stops[i + 1])};
    GRADIENT_RECT mesh{0, 1};
    GradientFill(dc, ends, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
  }
}

void fillOutsideCorners(HDC dc, const RECT& rect, int radius, HBRUSH brush) {
  // Capping the radius at half the shorter side keeps the top and bottom strips from overlapping.
  radius = std::min<int>(radius, std::min(rect.right - rect.left, rect.bottom - rect.top) / 2);
  for (int row = 0; row < radius; ++row) {
    // Distance from the arc's centre to the middle of this pixel row.
    const double dy = radius - row - 0.5;
    // With radius 4, row 0 has dy 3.5, sqrt(16 - 12.25) = 1.94 and an inset of round(2.06) = 2.
    // Row 3 has dy 0.5, giving an inset of 0, so it is skipped.
    const int inset = static_cast<int>(std::lround(radius - std::sqrt(std::max(0.0, double(radius) * radius - dy * dy))));
    if (inset <= 0) continue;
    const RECT strips[4] = {
        {rect.left, rect.top + row, rect.left + inset, rect.top + row + 1},
        {rect.right - inset, rect.top + row, rect.right, rect.top + row + 1},
        {rect.left, rect.bottom - row - 1, rect.left + inset, rect.bottom - row},
        {rect.right - inset, rect.bottom - row - 1, rect.right, rect.bottom - row},
    };
    for (const RECT& strip : strips) FillRect(dc, &strip, brush);
  }
}

// Makes the DC on first use, then creates and selects a DIB section of the new size. The new
// bitmap is selected before it replaces bitmap_, so the old one is out of the DC by then.
bool DibCanvas::resize(int width, int height) {
  // Zero or negative sizes fail and leave the canvas as it was.
  if (width <= 0 || height <= 0) return false;
  if (dc_ && width == width_ && height == height_) return true;
  if (!dc_) {
    dc_.emplace(nullptr);
    // If the DC cannot be made, dc_ is emptied again so dc() keeps returning null.
    if (!*dc_) {
      dc_.reset();
      return false;
    }
  }
  const BITMAPINFO info = topDownDibInfo(width, height);
  void* bits = nullptr;
  ScopedBitmap bitmap(CreateDIBSection(dc_->get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  // On failure the earlier bitmap, size and pixel pointer stay in place.
  if (!bitmap) return false;
  HGDIOBJ previous = SelectObject(dc_->get(), bitmap.get());
  // Only the first SelectObject returns the DC's own bitmap; it is kept so the destructor can
  // select it back.
  if (!originalBitmap_) originalBitmap_ = previous;
  bitmap_ = std::move(bitmap);
  pixels_ = static_cast<std::uint32_t*>(bits);
  width_ = width;
  height_ = height;
  return true;
}

// Alpha runs over the band's full height, not the clipped part, so clipping does not change the
// fade of the rows that remain. A band of 5 rows with alphas 0 and 200 gives 0, 50, 100, 150 and
// 200.
void blendBand(DibCanvas& canvas, const RECT& band, Rgb colour, int alphaTop, int alphaBottom) {
  const RECT area = clipped(band, canvas);
  const int rows = band.bottom - band.top;
  if (area.right <= area.left || area.bottom <= area.top || rows <= 0) return;
  // GDI may batch drawing; flushing makes the pixels reflect everything drawn before the blend.
  GdiFlush();
  for (LONG y = area.top; y < area.bottom; ++y) {
    // A one-row band takes alphaTop alone, which avoids dividing by rows - 1 = 0.
    const int alpha = rows == 1 ? alphaTop : alphaTop + (alphaBottom - alphaTop) * (y - band.top) / (rows - 1);
    std::uint32_t* row = canvas.pixels() + static_cast<std::size_t>(y) * canvas.width();
    for (LONG x = area.left; x < area.right; ++x) row[x] = blendPixel(row[x], colour, alpha);
  }
}

void drawGlowingText(DibCanvas& canvas, const wchar_t* text, int length, const RECT& rect, UINT format,
                     HFONT font, COLORREF textColour, Rgb glow) {
  // Room around the text for the halo to fade out.
  RECT padded = rect;
  // Widens only sideways, by twice the blur radius; above and below, the halo stops at the
  // rectangle's edges.
  InflateRect(&padded, 2 * kGlowRadius, 0);
  const RECT area = clipped(padded, canvas);
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (width <= 0 || height <= 0 || length <= 0) return;

  // The text's coverage: white text on black in a scratch canvas.
  DibCanvas mask;
  // If the scratch canvas cannot be made, the halo is skipped and only the text is drawn.
  if (mask.resize(width, height)) {
    PatBlt(mask.dc(), 0, 0, width, height, BLACKNESS);
    ScopedSelect selectFont(mask.dc(), font);
    SetBkMode(mask.dc(), TRANSPARENT);
    SetTextColor(mask.dc(), RGB(255, 255, 255));
    // Moves the text rectangle into the mask's coordinates, whose origin is the padded area's
    // top-left corner.
    RECT local{rect.left - area.left, rect.top - area.top, rect.right - area.left, rect.bottom - area.top};
    DrawTextW(mask.dc(), text, length, &local, format);
    GdiFlush();
    std::vector<int> coverage(static_cast<std::size_t>(width) * height);
    // White text gives equal channels, so the green byte alone serves as coverage from 0 to 255.
    for (std::size_t i = 0; i < coverage.size(); ++i) coverage[i] = static_cast<int>(mask.pixels()[i] >> 8 & 0xFF);
    for (int round = 0; round < kGlowBlurRounds; ++round) {
      boxBlur(coverage, width, height, true);
      boxBlur(coverage, width, height, false);
    }
    for (int y = 0; y < height; ++y) {
      std::uint32_t* row = canvas.pixels() + static_cast<std::size_t>(area.top + y) * canvas.width() + area.left;
      for (int x = 0; x < width; ++x) {
        // Blurring spreads and dims the coverage, so it is tripled and capped: a blurred 40 gives
        // alpha 120, and 85 or more gives 255.
        const int alpha = std::min(kOpaqueAlpha, coverage[static_cast<std::size_t>(y) * width + x] * kGlowStrength);
        if (alpha > 0) row[x] = blendPixel(row[x], glow, alpha);
      }
    }
  }
  ScopedSelect selectFont(canvas.dc(), font);
  SetBkMode(canvas.dc(), TRANSPARENT);
  SetTextColor(canvas.dc(), textColour);
  // A copy, because DrawTextW takes a non-const rectangle.
  RECT target = rect;
  DrawTextW(canvas.dc(), text, length, &target, format);
}

}  // namespace moxilo::skin_engine
