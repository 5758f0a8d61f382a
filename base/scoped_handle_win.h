#pragma once
// Owners of kernel handles: closed on every path.
#include <windows.h>

#include "base/scoped_owner_win.h"

namespace moxilo {

namespace release {
inline void closeHandle(HANDLE handle) { CloseHandle(handle); }
inline void findClose(HANDLE search) { FindClose(search); }
inline void freeLibrary(HMODULE module) { FreeLibrary(module); }
}  // namespace release

// A handle closed with CloseHandle.
using ScopedHandle = ScopedOwner<HANDLE, release::closeHandle>;

// A search handle from FindFirstFile, closed with FindClose.
using ScopedFindHandle = ScopedOwner<HANDLE, release::findClose>;

// A module from LoadLibrary, freed with FreeLibrary unless released to stay
// loaded.
using ScopedLibrary = ScopedOwner<HMODULE, release::freeLibrary>;

}  // namespace moxilo
