#pragma once
// Conversions of the program's texts. The designs and messages are written in
// GBK (code page 936) and shown through the W calls in UTF-16, whatever the
// system's ANSI code page; the ANSI code page only measures the program's path
// against the start-up limit.
#include <optional>
#include <string>
#include <string_view>

namespace moxilo {

// `gbk` in UTF-16, converted by code page 936 itself rather than the system's
// ANSI code page, so a Chinese text reads the same on every system language.
std::wstring wideFromGbk(std::string_view gbk);

// How many bytes `wide` takes in the system's ANSI code page; nothing when the
// code page cannot hold one of its characters (Korean or an emoji on code
// page 936).
std::optional<std::size_t> ansiLengthOf(std::wstring_view wide);

}  // namespace moxilo
