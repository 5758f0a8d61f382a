#include "skin_engine/system_library_win.h"

#include <string>

namespace moxilo::skin_engine {

HMODULE loadSystemLibrary(const wchar_t* name) {
  // LOAD_LIBRARY_SEARCH_SYSTEM32 (which also keeps the DLL's own dependencies
  // in the system folder) exists where AddDllDirectory does: Windows 8 and
  // later, and Vista and 7 with the update that brought both.
  if (GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "AddDllDirectory")) {
    return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  }
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  const std::wstring path = std::wstring(folder, length) + L'\\' + name;
  return LoadLibraryW(path.c_str());
}

}  // namespace moxilo::skin_engine
