// Start-up, the main loop and the end of the run.
#include <windows.h>

#include <optional>
#include <string>

#include "app/fatal_error_win.h"
#include "app/run_directory.h"
#include "app/window_design.h"
#include "app/window_registry_win.h"
#include "base/code_page_win.h"
#include "skin/skin_engine_binding_win.h"

namespace moxilo {
namespace {

// Libraries loaded by a bare name, by the program or by the system on its
// behalf, come from the program's folder and the system folders only: never
// from the current folder or a folder on PATH, where anyone who can write
// one may have put a library of that name. The call came with Windows 8, and
// with an update to Vista and 7; it is looked up rather than imported, so that
// the program still starts without it, searching as before.
void restrictLibrarySearch() {
  using SetDefaultDllDirectoriesCall = BOOL(WINAPI*)(DWORD);
  const auto setDefaultDllDirectories = reinterpret_cast<SetDefaultDllDirectoriesCall>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
  if (setDefaultDllDirectories) setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
}

// The designs are compiled in; reading them checks that they hang together.
bool readWindowDesigns() { return designIsValid(mainWindowDesign()) && designIsValid(aboutWindowDesign()); }

// The running program's full path, in UTF-16 so that any folder name works. A
// path beyond the limit is not cut short: a RunDirectory made from it would
// name another folder. The limit counts the path's bytes in the ANSI code page
// where that holds it, as on the systems the program first ran on, else its
// UTF-16 units.
std::wstring programPath() {
  constexpr DWORD kWidePathCapacity = 32768;  // the system's longest path, in UTF-16 units
  std::wstring wide(kWidePathCapacity, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, wide.data(), kWidePathCapacity);
  if (length == 0 || length >= kWidePathCapacity) fatalRuntimeError(0, "取程序文件路径失败");
  wide.resize(length);
  const std::size_t measured = ansiLengthOf(wide).value_or(wide.size());
  if (!programPathFits(measured, kProgramPathCapacity)) fatalRuntimeError(0, "程序文件路径超过260字节");
  return wide;
}

int run(HINSTANCE instance) {
  // Before anything loads a library.
  restrictLibrarySearch();
  // The common file dialogs host the shell's components on this thread.
  if (!initialiseOle()) fatalRuntimeError(0, "初始化OLE失败");

  // The engine library is written to and loaded from RunDirectory, and a
  // relative name typed in a file dialog is read there.
  const std::wstring runDirectory = runDirectoryOf(programPath());
  if (!SetCurrentDirectoryW(runDirectory.c_str())) fatalRuntimeError(0, "设置当前目录失败");

  // It owns the modal windows, so that they get no taskbar button of their own.
  if (createHiddenOwnerWindow(instance) == nullptr) fatalRuntimeError(0, "创建隐藏窗口失败");
  registerSkinEngineEntries(runDirectory);

  if (!readWindowDesigns()) fatalRuntimeError(0, "载入窗口模板数据段出错!");
  if (!openWindow(mainWindowDesign(), false)) fatalRuntimeError(0, "载入启动窗口失败");

  const int exitCode = runMainLoop();
  uninitialiseOle();
  return exitCode;
}

}  // namespace
}  // namespace moxilo

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return moxilo::run(instance); }
