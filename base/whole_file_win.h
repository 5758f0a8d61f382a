#pragma once
// Whole-file reading and writing. Paths are UTF-16 and go to the W calls, so
// that any name the file system holds works; on a failure GetLastError gives
// the system's reason.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "base/byte_buffer.h"

namespace moxilo {

// The whole content of the file at `path`, opened so that others may read it
// meanwhile but not write it (a replacement by renaming leaves the content
// that is being read as it was). Empty when the file cannot be opened or is
// empty; a short read keeps what arrived. No value at all for a file larger
// than `maxSize`: it is refused unread.
std::optional<ByteBuffer> readWholeFile(const std::wstring& path, std::uint64_t maxSize);

// Makes the file at `path` hold exactly `bytes`; true when it does. The bytes
// go to a new file in the same folder, shared with nobody, which replaces the
// target only once it is wholly written and flushed. So a failure (an empty
// path, a missing folder, a read-only or locked target, a full disk) leaves an
// existing file untouched and no partial file behind; GetLastError then gives
// the system's reason.
bool writeWholeFile(const std::wstring& path, ByteSpan bytes);

// Puts `bytes` at `path`, with `attributes`, only if no entry of that name is
// there, and so that the file appears whole or not at all: they are written
// under a new name in the same folder and then given the final name in one
// step that never replaces anything. So a program that finds the name finds
// the whole file. True when this call placed the file. An entry already
// there, or one that another program placed meanwhile, is left alone (false,
// ERROR_FILE_EXISTS). A failure leaves nothing behind, not even the new name.
bool writeNewFile(const std::wstring& path, ByteSpan bytes, DWORD attributes);

}  // namespace moxilo
