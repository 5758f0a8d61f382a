#pragma once
// Whole-file writing. Paths are text in the system's ANSI code page; on a
// failure GetLastError gives the system's reason.
#include <windows.h>

#include <string>

#include "base/byte_buffer.h"

namespace moxilo {

// Makes the file at `path` hold exactly `bytes`; true when it does. The bytes
// go to a new file in the same folder, shared with nobody, which replaces the
// target only once it is wholly written and flushed. So a failure (an empty
// path, a missing folder, a read-only or locked target, a full disk) leaves an
// existing file untouched and no partial file behind; GetLastError then gives
// the system's reason.
bool writeWholeFile(const std::string& path, ByteSpan bytes);

// Writes `bytes` to a file of that name made anew, shared with nobody; true
// when all of them arrived. A file already there is left alone (false,
// ERROR_FILE_EXISTS). A write that stops part of the way (a full disk)
// removes the file again, so that nobody takes a broken file as present.
bool writeNewFile(const std::string& path, ByteSpan bytes);

}  // namespace moxilo
