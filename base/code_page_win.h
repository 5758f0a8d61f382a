#pragma once
// Conversions between UTF-16 and the system's ANSI code page, for the places
// where a name must pass through ANSI text: the open-file dialog's paths and
// the program's own path, which RunDirectory is made from.
#include <optional>
#include <string>
#include <string_view>

namespace moxilo {

// `ansi` in UTF-16. Every ANSI text has a UTF-16 form, so this never fails; a
// byte sequence the code page does not define comes out as the system's
// replacement character.
std::wstring wideFromAnsi(std::string_view ansi);

// `wide` in the ANSI code page when it converts there and back unchanged;
// nothing when the code page cannot hold one of its characters (Korean or an
// emoji on code page 936), since the nearest ANSI text would name another file.
std::optional<std::string> ansiFromWide(std::wstring_view wide);

}  // namespace moxilo
