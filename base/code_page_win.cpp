#include "base/code_page_win.h"

#include <windows.h>

#include <algorithm>

namespace moxilo {
namespace {

constexpr UINT kGbkCodePage = 936;

}  // namespace

void wideFromGbk(std::string_view gbk, std::span<wchar_t> out) {
  if (out.empty()) return;
  const std::size_t bytes = std::min(gbk.size(), out.size() - 1);
  const int units = bytes == 0 ? 0
                               : MultiByteToWideChar(kGbkCodePage, 0, gbk.data(), static_cast<int>(bytes),
                                                     out.data(), static_cast<int>(out.size() - 1));
  out[static_cast<std::size_t>(std::max(units, 0))] = L'\0';
}

std::optional<std::size_t> ansiLengthOf(std::wstring_view wide) {
  if (wide.empty()) return 0;
  const int units = static_cast<int>(wide.size());
  // No best fit: "é" must not quietly count as "e" on a code page without it.
  // A UTF-8 code page holds everything and takes no default-character flag.
  const bool utf8 = GetACP() == CP_UTF8;
  BOOL usedDefault = FALSE;
  const int bytes = WideCharToMultiByte(CP_ACP, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, wide.data(), units, nullptr, 0,
                                        nullptr, utf8 ? nullptr : &usedDefault);
  if (bytes <= 0 || usedDefault) return std::nullopt;
  return static_cast<std::size_t>(bytes);
}

}  // namespace moxilo
