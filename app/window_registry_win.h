#pragma once
// The window registry: OLE, the HiddenOwnerWindow, the open windows, opening them, and
// the main and modal message loops.
#include <windows.h>

#include "app/window_design.h"

namespace moxilo {

class OpenWindowRecord;

// Start-up: OLE for this thread, which the common file dialogs' shell parts
// need. False when it cannot be initialised.
bool initialiseOle();

// Start-up: the invisible tool window that owns modal windows, so that they
// get no taskbar button of their own. Never shown. Null when it cannot be made.
HWND createHiddenOwnerWindow(HINSTANCE instance);

// Opens a window of `design`. With `modal`, returns only after the window has
// been closed again. False when the window cannot be made.
bool openWindow(const WindowDesign& design, bool modal);

// The main loop: returns the quit request's value, at once when no window is open.
int runMainLoop();

// The record of an open top-level window; null for any other window.
OpenWindowRecord* findOpenWindow(HWND window);

// A record's part in the registry: it joins the open windows when its window is
// made, and leaves them when the window is gone, which ends its modal loop and,
// after the last window, the program.
void windowOpened(OpenWindowRecord& record);
void windowDestroyed(OpenWindowRecord& record);

// The end of the run: OLE released, if start-up initialised it.
void uninitialiseOle();

}  // namespace moxilo
