#include "skin_engine/desktop_composition_win.h"

#include <dwmapi.h>

#include "skin_engine/system_library_win.h"

namespace moxilo::skin_engine {
namespace {

using SetWindowAttribute = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);

// Looked up once; the DLL stays loaded with the engine for the rest of the run.
SetWindowAttribute setWindowAttribute() {
  static const SetWindowAttribute entry = []() -> SetWindowAttribute {
    HMODULE dwm = loadSystemLibrary(L"dwmapi.dll");
    if (!dwm) return nullptr;
    return reinterpret_cast<SetWindowAttribute>(
        reinterpret_cast<void*>(GetProcAddress(dwm, "DwmSetWindowAttribute")));
  }();
  return entry;
}

}  // namespace

void disableSystemNonClientRendering(HWND window) {
  // Only real Windows with composition on shows the effect; Wine draws no non-client area of its own over ours.
  const SetWindowAttribute set = setWindowAttribute();
  if (!set) return;
  const DWORD policy = DWMNCRP_DISABLED;
  set(window, DWMWA_NCRENDERING_POLICY, &policy, sizeof policy);
}

}  // namespace moxilo::skin_engine
