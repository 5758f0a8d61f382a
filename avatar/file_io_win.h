#pragma once
// Whole-file reading for the Open command, beside the writing that the Save
// command uses. Paths are text in the system's ANSI code page. Neither reports
// anything to the user.
#include <cstdint>
#include <optional>
#include <string>

#include "base/byte_buffer.h"
#include "base/whole_file_win.h"

namespace moxilo {

// Files above this size are not read: no picture is that big, and the picture
// box holds the bytes beside what they decode to, which a 32-bit process could
// not.
inline constexpr std::uint64_t kMaxReadFileSize = std::uint64_t{256} << 20;

// The whole content of the file at `path`, opened so that others may read it
// meanwhile but not write it. Empty when the file cannot be opened or is empty;
// a short read keeps what arrived. No value at all for a file larger than
// kMaxReadFileSize: it is refused unread, and the caller keeps what it has.
std::optional<ByteBuffer> readWholeFile(const std::string& path);
// The same for a path in UTF-16, for names that the ANSI code page cannot hold.
std::optional<ByteBuffer> readWholeFile(const std::wstring& path);

}  // namespace moxilo
