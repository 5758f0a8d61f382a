#include "skinh/visual_styles_win.h"

#include <windows.h>

#include "skinh/system_library_win.h"

namespace moxilo::skinh {
namespace {

using IsThemeActive = BOOL(WINAPI*)();

// Looked up once; the DLL stays loaded with the engine for the rest of the run.
IsThemeActive isThemeActive() {
  static const IsThemeActive entry = []() -> IsThemeActive {
    HMODULE uxtheme = loadSystemLibrary(L"uxtheme.dll");
    if (!uxtheme) return nullptr;
    return reinterpret_cast<IsThemeActive>(reinterpret_cast<void*>(GetProcAddress(uxtheme, "IsThemeActive")));
  }();
  return entry;
}

}  // namespace

bool visualStylesActive() {
  const IsThemeActive active = isThemeActive();
  return active != nullptr && active() != FALSE;
}

}  // namespace moxilo::skinh
