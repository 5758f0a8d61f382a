#pragma once
// Files dropped on a window through OLE drag and drop, and the first file of a
// file list (an HDROP, from a drop or from the clipboard).
#include <windows.h>

#include <functional>
#include <string>

namespace moxilo {

// Called with the first dropped file's path, in UTF-16 so that any name
// arrives whole.
using FileDropped = std::function<void(const std::wstring& path)>;

// Makes `window` a drop target. While the window is enabled, data that carries
// files shows the copy cursor and a drop passes its first file to `dropped`;
// anything else, and any data over a disabled window, shows the "no" cursor.
// False when the system refuses (OLE not initialised on this thread).
bool acceptFileDrops(HWND window, FileDropped dropped);

// Ends what acceptFileDrops began; call it before the window is destroyed.
void refuseFileDrops(HWND window);

// The first file of the list, or an empty path when there is none.
std::wstring firstFileOf(HDROP files);

}  // namespace moxilo
