#pragma once
// The program's texts on their way to the W calls. They are UTF-16, made by the
// compiler; only the fatal error's text is put together at run time in GBK.
// The system's ANSI code page only measures the program's path against the
// start-up limit.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace moxilo {

// A UTF-16 text of the platform-free code as the W calls take it (wchar_t is
// 16 bits on Windows).
inline const wchar_t* windowsText(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }
static_assert(sizeof(wchar_t) == sizeof(char16_t));

// `gbk` in UTF-16, converted by code page 936 itself rather than the system's
// ANSI code page, so that a Chinese text reads the same on every system
// language. Written into `out` and terminated; no memory is allocated, since
// the text may say that memory ran out. A GBK text has no more UTF-16 units
// than bytes: `out` holds the first out.size() - 1 bytes' worth.
void wideFromGbk(std::string_view gbk, std::span<wchar_t> out);

// How many bytes `wide` takes in the system's ANSI code page; nothing when the
// code page cannot hold one of its characters (Korean or an emoji on code
// page 936).
std::optional<std::size_t> ansiLengthOf(std::wstring_view wide);

}  // namespace moxilo
