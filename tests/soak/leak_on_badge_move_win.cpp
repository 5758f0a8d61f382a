// Linked into moxilo_leaky.exe only, never into the program users get: every
// move of the Badge (one per nudge) leaks a region, an event and a thread that
// waits on the event for ever, and every file dialog shown (one per picture
// opened) leaks 4 KB of written memory, so that the soak tests can show that
// their memory, GDI object, handle and thread figures each catch a leak. A
// hook on the user-interface thread watches the Badge's window and the
// dialogs, so the program's own code stays as it ships.
#include <windows.h>

#include <cstring>

namespace {

DWORD WINAPI waitForEver(void* event) { return WaitForSingleObject(static_cast<HANDLE>(event), INFINITE); }

void leakOnce() {
  CreateRectRgn(0, 0, 8, 8);
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  CreateThread(nullptr, 0, waitForEver, event, 0, nullptr);
}

// The heap block is written, so that it is resident and counted.
constexpr std::size_t kDialogLeakBytes = 4096;
void leakDialogMemory() { std::memset(HeapAlloc(GetProcessHeap(), 0, kDialogLeakBytes), 0x5A, kDialogLeakBytes); }

bool hasClass(HWND window, const char* className) {
  char name[32];
  return GetClassNameA(window, name, sizeof name) > 0 && std::strcmp(name, className) == 0;
}

LRESULT CALLBACK watchBadge(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && message->message == WM_WINDOWPOSCHANGED &&
      !(reinterpret_cast<const WINDOWPOS*>(message->lParam)->flags & SWP_NOMOVE) &&
      hasClass(message->hwnd, "MoxiloImageButton")) {
    leakOnce();
  }
  if (code == HC_ACTION && message->message == WM_INITDIALOG && hasClass(message->hwnd, "#32770")) {
    leakDialogMemory();
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Set before the program's entry runs, on the thread that becomes its
// user-interface thread.
const HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, watchBadge, nullptr, GetCurrentThreadId());

}  // namespace
