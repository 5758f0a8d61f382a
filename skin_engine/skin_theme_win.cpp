#include "skin_engine/skin_theme_win.h"

#include <atomic>

namespace moxilo::skin_engine {
namespace {

std::atomic<unsigned> nextThemeId{1};

// Where the system will not tell its caption font: 12-pixel characters (a
// negative height counts the character without its leading) in a face that
// every Windows since 2000 carries.
constexpr int kFallbackCaptionFontHeight = -12;
constexpr wchar_t kFallbackCaptionFace[] = L"Tahoma";

// On a Chinese system (code page 936) the system's caption font, so that
// titles keep the metrics the system gives the caption bar. Elsewhere that
// font has no Chinese and its size follows the system language, so titles, the
// program's being Chinese, take the caption font of a Chinese system: 宋体 of
// 9 points (12 px) with the GB2312 character set, and look the same on every
// system language. Bold for a clearer title on the gradient.
constexpr UINT kChineseCodePage = 936;
constexpr int kChineseCaptionFontHeight = -12;
constexpr wchar_t kChineseCaptionFace[] = L"宋体";

HFONT createCaptionFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (GetACP() != kChineseCodePage) {
    return CreateFontW(kChineseCaptionFontHeight, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, 0, 0,
                       CLEARTYPE_QUALITY, 0, kChineseCaptionFace);
  }
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    return CreateFontW(kFallbackCaptionFontHeight, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY,
                       0, kFallbackCaptionFace);
  }
  metrics.lfCaptionFont.lfWeight = FW_BOLD;
  metrics.lfCaptionFont.lfQuality = CLEARTYPE_QUALITY;
  return CreateFontIndirectW(&metrics.lfCaptionFont);
}

}  // namespace

SkinTheme::SkinTheme(Skin skin)
    : skin_(std::move(skin)),
      id_(nextThemeId++),
      faceBrush_(CreateSolidBrush(colourRefOf(skin_.face))),
      buttonBorderPen_(CreatePen(PS_SOLID, 1, colourRefOf(skin_.buttonBorder))),
      buttonFocusPen_(CreatePen(PS_SOLID, 1, colourRefOf(skin_.buttonFocus))),
      groupBorderPen_(CreatePen(PS_SOLID, 1, colourRefOf(skin_.groupBorder))),
      captionFont_(createCaptionFont()) {}

}  // namespace moxilo::skin_engine
