#pragma once
// What the start-up benchmarks look for in a program they started: its first
// window, found as the end-to-end driver finds MainWindow.
#include <windows.h>

#include <filesystem>
#include <string>

namespace bench_support {

struct MainWindowSearch {
  DWORD processId;
  HWND found;
};

inline BOOL CALLBACK takeMainWindow(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<MainWindowSearch*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  if (owner == search->processId && IsWindowVisible(window) && GetWindow(window, GW_OWNER) == nullptr &&
      std::wstring(className) != L"#32770") {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// The process's visible top-level window without an owner, other than a
// message box (class #32770); null while there is none.
inline HWND shownMainWindow(DWORD processId) {
  MainWindowSearch search{processId, nullptr};
  EnumWindows(takeMainWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

inline std::filesystem::path folderOfThisProgram() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::filesystem::path(path).parent_path();
}

}  // namespace bench_support
