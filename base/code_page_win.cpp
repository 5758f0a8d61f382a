#include "base/code_page_win.h"

#include <windows.h>

namespace moxilo {

std::wstring wideFromAnsi(std::string_view ansi) {
  if (ansi.empty()) return {};
  const int bytes = static_cast<int>(ansi.size());
  const int units = MultiByteToWideChar(CP_ACP, 0, ansi.data(), bytes, nullptr, 0);
  if (units <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), bytes, wide.data(), units);
  return wide;
}

std::optional<std::string> ansiFromWide(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  const int units = static_cast<int>(wide.size());
  // No best fit: "é" must not quietly become "e" on a code page without it.
  const int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), units, nullptr, 0, nullptr,
                                        nullptr);
  if (bytes <= 0) return std::nullopt;
  std::string ansi(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), units, ansi.data(), bytes, nullptr, nullptr);
  // The default character stands in for what the code page lacks; the way
  // back shows it, whatever the code page's default character is.
  if (wideFromAnsi(ansi) != wide) return std::nullopt;
  return ansi;
}

}  // namespace moxilo
