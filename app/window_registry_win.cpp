#include "app/window_registry_win.h"

#include <ole2.h>

#include <utility>
#include <vector>

#include "app/commands_win.h"
#include "app/key_translation_win.h"
#include "app/open_window_record_win.h"
#include "app/wheel_routing_win.h"
#include "base/window_class_win.h"

namespace moxilo {
namespace {

constexpr wchar_t kHiddenOwnerClass[] = L"MoxiloHiddenOwner";

// The process state the registry owns for the whole run.
struct WindowRegistry {
  bool oleInitialised = false;
  HWND hiddenOwner = nullptr;
  // In opening order; each record belongs to its window.
  std::vector<OpenWindowRecord*> openWindows;
  bool mainLoopStarted = false;
  HWND modalLoopWindow = nullptr;
};

WindowRegistry& registry() {
  static WindowRegistry state;
  return state;
}

OpenWindowRecord* openWindowOfDesign(const WindowDesign& design) {
  for (OpenWindowRecord* record : registry().openWindows) {
    if (&record->design == &design) return record;
  }
  return nullptr;
}

// Dispatches one message after the windows' key and wheel handling.
void dispatch(MSG& message) {
  if (preTranslateKey(message) || routeWheelToPictureBox(message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void runModalLoop(HWND window) {
  for (;;) {
    if (registry().modalLoopWindow != window) return;
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
      WaitMessage();
      continue;
    }
    // A quit request stays queued so that the main loop ends as well.
    if (message.message == WM_QUIT) return;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) continue;
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    dispatch(message);
  }
}

// Every other open top-level window is disabled while a modal one is open.
void disableOthers(OpenWindowRecord& modal) {
  std::vector<HWND> others;
  for (OpenWindowRecord* other : registry().openWindows) {
    if (other == &modal || (GetWindowLongPtrW(other->window(), GWL_STYLE) & WS_CHILD) != 0) continue;
    others.push_back(other->window());
  }
  modal.beginModal(others);
}

void runModalLoopOf(HWND window) {
  WindowRegistry& state = registry();
  const HWND outer = state.modalLoopWindow;
  state.modalLoopWindow = window;
  runModalLoop(window);
  state.modalLoopWindow = outer;
}

}  // namespace

bool initialiseOle() {
  // S_FALSE (already initialised on this thread) counts as success, and is
  // balanced by the one OleUninitialize at the end as well.
  registry().oleInitialised = SUCCEEDED(OleInitialize(nullptr));
  return registry().oleInitialised;
}

HWND createHiddenOwnerWindow(HINSTANCE instance) {
  // A window of no behaviour of its own: the default procedure is all it needs.
  if (!registerWindowClass(instance, kHiddenOwnerClass, DefWindowProcW)) return nullptr;
  registry().hiddenOwner =
      CreateWindowExW(WS_EX_TOOLWINDOW, kHiddenOwnerClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance,
                      nullptr);
  return registry().hiddenOwner;
}

OpenWindowRecord* findOpenWindow(HWND window) {
  for (OpenWindowRecord* record : registry().openWindows) {
    if (record->window() == window) return record;
  }
  return nullptr;
}

void windowOpened(OpenWindowRecord& record) { registry().openWindows.push_back(&record); }

void windowDestroyed(OpenWindowRecord& record) {
  WindowRegistry& state = registry();
  std::erase(state.openWindows, &record);
  if (state.modalLoopWindow == record.window()) state.modalLoopWindow = nullptr;
  if (state.openWindows.empty() && state.mainLoopStarted) PostQuitMessage(0);
}

bool openWindow(const WindowDesign& design, bool modal) {
  if (OpenWindowRecord* open = openWindowOfDesign(design)) {
    if (IsIconic(open->window())) {
      ShowWindow(open->window(), SW_RESTORE);
    } else {
      SetActiveWindow(open->window());
    }
    return true;
  }
  // A modal window has no taskbar button of its own: the hidden window owns it.
  const HWND owner = modal ? registry().hiddenOwner : nullptr;

  OpenWindowRecord* record = OpenWindowRecord::create(design, owner);
  if (record == nullptr) return false;
  const HWND window = record->window();

  raiseEvent(*record, kWindowItself, Event::Created);
  // The created event may have closed the window; the record then is gone.
  if (IsWindow(window)) {
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
  }
  record = findOpenWindow(window);
  if (record == nullptr || !modal) return true;
  disableOthers(*record);
  runModalLoopOf(window);
  return true;
}

int runMainLoop() {
  registry().mainLoopStarted = true;
  if (registry().openWindows.empty()) return 0;
  MSG message;
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(message.wParam);  // the quit request's value
    if (got == -1) return 0;
    dispatch(message);
  }
}

void uninitialiseOle() {
  if (std::exchange(registry().oleInitialised, false)) OleUninitialize();
}

}  // namespace moxilo
