#pragma once
// Registration of the program's own window classes, all Unicode: their windows
// hold and pass their texts in UTF-16.
#include <windows.h>

namespace moxilo {

// Registers a window class with the arrow cursor. A class already registered
// counts as success, so that every window of the class can ask for it.
// `background` is what the system erases with (null: the window paints all).
inline bool registerWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, UINT style = 0,
                                HBRUSH background = nullptr) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = style;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = name;
  return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace moxilo
