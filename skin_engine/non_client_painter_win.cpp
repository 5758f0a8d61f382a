#include "skin_engine/non_client_painter_win.h"

#include <algorithm>

namespace moxilo::skin_engine {
namespace {

// The border's lines (outer border, light line, line around the client area)
// are one pixel wide.
constexpr int kLine = 1;
constexpr int kCloseBoxCornerDiameter = 5;
constexpr Rgb kSheenColour{255, 255, 255};
// The sheen's strength, as shares of the skin's gloss: two thirds at its top,
// a quarter at its bottom.
int sheenTopAlpha(int gloss) { return gloss * 2 / 3; }
int sheenBottomAlpha(int gloss) { return gloss / 4; }
// The sheen covers the upper half of the caption, and never less than a line
// under the border.
constexpr int kMinSheenBottom = 2 * kLine;

void outlineSolid(HDC dc, const RECT& rect, Rgb colour) {
  SetDCBrushColor(dc, colourRefOf(colour));
  FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void paintCloseBox(DibCanvas& canvas, const NonClientLayout& layout, const Skin& skin, const NonClientLook& look) {
  const RECT& box = layout.closeBox;
  if (IsRectEmpty(&box)) return;
  const Gradient* face = look.closePressed ? &skin.closePressed
                         : look.closeHot   ? &skin.closeHover
                         : look.active     ? &skin.closeNormal
                                           : nullptr;
  if (face) {
    // The region leaves out its right and bottom edges; one more keeps the box's.
    ScopedRegion round(CreateRoundRectRgn(box.left, box.top, box.right + 1, box.bottom + 1, kCloseBoxCornerDiameter,
                                          kCloseBoxCornerDiameter));
    SelectClipRgn(canvas.dc(), round.get());
    fillGradient(canvas.dc(), box, *face);
    SelectClipRgn(canvas.dc(), nullptr);
  }
  const Glyph& glyph = skin.closeGlyph;
  const Rgb ink = look.active || look.closeHot ? skin.closeGlyphColour : skin.captionTextInactive;
  const int shift = look.closePressed ? kPressedShift : 0;
  const int left = box.left + (box.right - box.left - glyph.width) / 2 + shift;
  const int top = box.top + (box.bottom - box.top - glyph.height) / 2 + shift;
  GdiFlush();
  const std::uint32_t pixel = pixelOf(ink);
  for (int y = 0; y < glyph.height; ++y) {
    for (int x = 0; x < glyph.width; ++x) {
      const int px = left + x;
      const int py = top + y;
      if (glyph.pixel(x, y) && px >= 0 && py >= 0 && px < canvas.width() && py < canvas.height()) {
        canvas.pixels()[static_cast<std::size_t>(py) * canvas.width() + px] = pixel;
      }
    }
  }
}

}  // namespace

void paintNonClientArea(DibCanvas& canvas, const NonClientLayout& layout, const SkinTheme& theme,
                        const NonClientLook& look) {
  const Skin& skin = theme.skin();
  HDC dc = canvas.dc();
  const int width = layout.window.cx;
  const int height = layout.window.cy;
  const Gradient& caption = look.active ? skin.captionActive : skin.captionInactive;
  const Rgb border = caption.stops[caption.count - 1];

  // The caption gradient runs over the top border too, so the bar reads as one.
  const RECT top{0, 0, width, layout.client.top};
  fillGradient(dc, top, caption);
  fillSolid(dc, {0, layout.client.top, layout.client.left, height}, colourRefOf(border));
  fillSolid(dc, {layout.client.right, layout.client.top, width, height}, colourRefOf(border));
  fillSolid(dc, {layout.client.left, layout.client.bottom, layout.client.right, height}, colourRefOf(border));
  outlineSolid(dc, {0, 0, width, height}, look.active ? skin.frameActive : skin.frameInactive);
  if (look.active) fillSolid(dc, {kLine, kLine, width - kLine, 2 * kLine}, colourRefOf(skin.frameLight));
  // The line around the client area only where the border is wider than its outer line.
  if (layout.client.left > kLine) {
    RECT edge = layout.client;
    InflateRect(&edge, kLine, kLine);
    outlineSolid(dc, edge, look.active ? skin.frameActive : skin.frameInactive);
  }

  if (look.aero && skin.aeroGloss > 0) {
    // Glass: a bright sheen over the upper half of the bar that fades downward.
    const RECT sheen{kLine, kLine, width - kLine, std::max<LONG>(kMinSheenBottom, layout.client.top / 2)};
    blendBand(canvas, sheen, kSheenColour, sheenTopAlpha(skin.aeroGloss), sheenBottomAlpha(skin.aeroGloss));
  }

  if (look.icon && !IsRectEmpty(&layout.icon)) {
    DrawIconEx(dc, layout.icon.left, layout.icon.top, look.icon, layout.icon.right - layout.icon.left,
               layout.icon.bottom - layout.icon.top, 0, nullptr, DI_NORMAL);
  }
  paintCloseBox(canvas, layout, skin, look);

  const UINT format = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX;
  const COLORREF ink = colourRefOf(look.active ? skin.captionTextActive : skin.captionTextInactive);
  const int length = static_cast<int>(look.title.size());
  if (look.aero) {
    drawGlowingText(canvas, look.title.c_str(), length, layout.title, format, theme.captionFont(), ink,
                    look.active ? skin.aeroGlow : skin.captionInactive.stops[0]);
  } else {
    ScopedSelect font(dc, theme.captionFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ink);
    RECT title = layout.title;
    DrawTextW(dc, look.title.c_str(), length, &title, format);
  }
  GdiFlush();
}

}  // namespace moxilo::skin_engine
