#include "ui/chinese_font_win.h"

#include "base/scoped_gdi_win.h"

namespace moxilo {
namespace {

constexpr UINT kChineseCodePage = 936;

bool systemIsChinese() { return GetACP() == kChineseCodePage; }

}  // namespace

HFONT defaultGuiFont() {
  const auto stock = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  if (systemIsChinese()) return stock;
  // What the stock GUI font is on a Chinese system: 宋体 of 9 points (12 px).
  static const ScopedFont chinese(CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                              DEFAULT_PITCH | FF_DONTCARE, L"宋体"));
  return chinese ? chinese.get() : stock;
}

BYTE designFontCharset() { return systemIsChinese() ? DEFAULT_CHARSET : GB2312_CHARSET; }

}  // namespace moxilo
