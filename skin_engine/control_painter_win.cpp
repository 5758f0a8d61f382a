/*
 * Paints skinned push buttons and group boxes with GDI into a caller's DC. paintPushButton fills a
 * face gradient chosen in the order disabled, pressed, hover, normal. It repaints the area outside
 * the rounded corners with the face brush, draws the outline, then centres the caption.
 * paintGroupBox fills its whole rectangle, draws a rounded outline and clears a strip on its top
 * edge for the caption. Pens, brushes and fonts are selected through ScopedSelect objects.
 */
#include "skin_engine/control_painter_win.h"

#include "skin_engine/paint_tools_win.h"

namespace moxilo::skin_engine {
namespace {

constexpr int kGroupTextIndent = 8;
constexpr int kGroupTextGap = 2;
constexpr int kGroupRadius = 3;
// The focus ring lies this far inside the outline.
constexpr int kFocusRingInset = 2;
// Room between the outline and the caption, on either side.
constexpr int kCaptionMargin = 2;

// RoundRect's corners: an ellipse as wide as the arc's full circle.
int cornerDiameter(int radius) { return 2 * radius + 1; }

}  // namespace

void paintPushButton(HDC dc, const RECT& rect, const SkinTheme& theme, const ButtonLook& look, const wchar_t* text,
                     int length, HFONT font) {
  const Skin& skin = theme.skin();
  const Gradient& face = look.disabled ? skin.buttonDisabled
                         : look.pressed ? skin.buttonPressed
                         : look.hover   ? skin.buttonHover
                                        : skin.buttonNormal;
  fillGradient(dc, rect, face);
  const int radius = skin.buttonRadius;
  fillOutsideCorners(dc, rect, radius, theme.faceBrush());

  // The accent pen marks a focused or default button, but a disabled button never gets it.
  const bool accent = !look.disabled && (look.focused || look.isDefault);
  {
    ScopedSelect pen(dc, accent ? theme.buttonFocusPen() : theme.buttonBorderPen());
    ScopedSelect brush(dc, GetStockObject(NULL_BRUSH));
    // cornerDiameter(3) gives 7, used for both ellipse axes.
    RoundRect(dc, rect.left, rect.top, rect.right, rect.bottom, cornerDiameter(radius), cornerDiameter(radius));
    if (look.focused && !look.disabled) {
      // A second ring inside the first: the keyboard focus, seen at a glance.
      const int inner = cornerDiameter(radius) - kFocusRingInset;
      RoundRect(dc, rect.left + kFocusRingInset, rect.top + kFocusRingInset, rect.right - kFocusRingInset,
                rect.bottom - kFocusRingInset, inner, inner);
    }
  }

  if (length <= 0) return;
  ScopedSelect selectFont(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colourRefOf(look.disabled ? skin.buttonTextDisabled : skin.buttonText));
  // Only the width is fixed here; DT_CALCRECT fills in the height that centres the caption block.
  RECT measure{0, 0, rect.right - rect.left - 2 * kCaptionMargin, 0};
  DrawTextW(dc, text, length, &measure, DT_CENTER | DT_CALCRECT);
  const int shift = look.pressed ? kPressedShift : 0;
  const int textHeight = measure.bottom - measure.top;
  // With a 30-pixel-high button and 13-pixel text, the top is (30 - 13) / 2 = 8 pixels down.
  // Pressing moves both axes by kPressedShift.
  RECT target{rect.left + kCaptionMargin + shift, rect.top + (rect.bottom - rect.top - textHeight) / 2 + shift,
              rect.right - kCaptionMargin + shift, 0};
  target.bottom = target.top + textHeight;
  DrawTextW(dc, text, length, &target, DT_CENTER);
}

void paintGroupBox(HDC dc, const RECT& rect, const SkinTheme& theme, bool disabled, const wchar_t* text, int length,
                   HFONT font) {
  const Skin& skin = theme.skin();
  FillRect(dc, &rect, theme.faceBrush());
  ScopedSelect selectFont(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // The outline starts half a text height down, so the caption sits across its top edge.
  const int lineTop = rect.top + metrics.tmHeight / 2;
  {
    ScopedSelect pen(dc, theme.groupBorderPen());
    ScopedSelect brush(dc, GetStockObject(NULL_BRUSH));
    // These corners use 2 * kGroupRadius, not cornerDiameter, so they are one pixel narrower.
    RoundRect(dc, rect.left, lineTop, rect.right, rect.bottom, 2 * kGroupRadius, 2 * kGroupRadius);
  }
  if (length <= 0) return;
  RECT measure{0, 0, 0, 0};
  DrawTextW(dc, text, length, &measure, DT_SINGLELINE | DT_CALCRECT);
  RECT label{rect.left + kGroupTextIndent, rect.top,
             rect.left + kGroupTextIndent + (measure.right - measure.left) + 2 * kGroupTextGap,
             rect.top + metrics.tmHeight};
  // This keeps the strip clear of the right side; DT_END_ELLIPSIS then shortens a caption that no
  // longer fits.
  if (label.right > rect.right - kGroupTextIndent) label.right = rect.right - kGroupTextIndent;
  // This face-coloured strip erases the outline behind the caption.
  FillRect(dc, &label, theme.faceBrush());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colourRefOf(disabled ? skin.buttonTextDisabled : skin.groupText));
  // This leaves kGroupTextGap of cleared face on each side of the text.
  InflateRect(&label, -kGroupTextGap, 0);
  DrawTextW(dc, text, length, &label, DT_SINGLELINE | DT_LEFT | DT_END_ELLIPSIS);
}

}  // namespace moxilo::skin_engine
