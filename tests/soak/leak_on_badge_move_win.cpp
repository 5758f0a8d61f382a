// Linked into moxilo_leaky.exe only, never into the program users get: every
// move of the Badge (one per nudge) leaks a region, an event and a thread that
// waits on the event for ever, so that the soak tests can show that their
// memory, GDI object, handle and thread figures each catch a leak. A hook on
// the user-interface thread watches the Badge's window, so the program's own
// code stays as it ships.
#include <windows.h>

#include <cstring>

namespace {

DWORD WINAPI waitForEver(void* event) { return WaitForSingleObject(static_cast<HANDLE>(event), INFINITE); }

void leakOnce() {
  CreateRectRgn(0, 0, 8, 8);
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  CreateThread(nullptr, 0, waitForEver, event, 0, nullptr);
}

bool isBadge(HWND window) {
  char name[32];
  return GetClassNameA(window, name, sizeof name) > 0 && std::strcmp(name, "MoxiloImageButton") == 0;
}

LRESULT CALLBACK watchBadge(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && message->message == WM_WINDOWPOSCHANGED &&
      !(reinterpret_cast<const WINDOWPOS*>(message->lParam)->flags & SWP_NOMOVE) && isBadge(message->hwnd)) {
    leakOnce();
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Set before the program's entry runs, on the thread that becomes its
// user-interface thread.
const HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, watchBadge, nullptr, GetCurrentThreadId());

}  // namespace
