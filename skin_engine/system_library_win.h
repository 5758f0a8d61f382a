#pragma once
// System DLLs that the engine loads at run time come from the system folder
// only: a file of the same name in the program's folder or the current folder
// is never taken.
#include <windows.h>

namespace moxilo::skin_engine {

// Loads `name` (such as L"dwmapi.dll") from the system folder; null when the
// system has no such DLL.
HMODULE loadSystemLibrary(const wchar_t* name);

}  // namespace moxilo::skin_engine
