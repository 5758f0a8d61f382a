#pragma once
// RunDirectory: the running program's folder, worked out once at start.
#include <cstddef>
#include <string>
#include <string_view>

namespace moxilo {

// The buffer the program's full path is read into, terminator included: the
// longest path that the system's ANSI file calls take (MAX_PATH).
inline constexpr std::size_t kProgramPathCapacity = 260;

// Whether a path of `length` bytes fits a buffer of `capacity` bytes together
// with its terminating zero.
constexpr bool programPathFits(std::size_t length, std::size_t capacity) { return length + 1 <= capacity; }

// Everything before the last backslash of `programPath`, the backslash dropped
// (in UTF-16 a backslash is always a separator). No backslash gives an empty
// text; "C:\a.exe" gives "C:".
std::wstring runDirectoryOf(std::wstring_view programPath);

}  // namespace moxilo
