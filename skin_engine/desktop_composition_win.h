#pragma once
// The desktop window manager (Windows Vista and later) as far as the engine
// deals with it. dwmapi.dll is loaded at run time: Windows XP has none, and
// Wine may have none; without it every call here does nothing.
#include <windows.h>

namespace moxilo::skin_engine {

// Where the desktop composes windows, the system draws its own caption and
// border over what the engine paints into the non-client area unless the window
// opts out; this opts `window` out. Composition turning on again resets the
// choice, so it is made again on WM_DWMCOMPOSITIONCHANGED.
void disableSystemNonClientRendering(HWND window);

}  // namespace moxilo::skin_engine
