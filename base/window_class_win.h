#pragma once
// Registration of the program's own window classes.
#include <windows.h>

namespace moxilo {

namespace detail {

template <typename WindowClass, typename Char>
bool registerWith(ATOM(WINAPI* registerClass)(const WindowClass*), HINSTANCE instance, const Char* name,
                  WNDPROC procedure, UINT style, HBRUSH background) {
  WindowClass windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = style;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = name;
  return registerClass(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace detail

// Registers a window class with the arrow cursor. A class already registered
// counts as success, so that every window of the class can ask for it.
// `background` is what the system erases with (null: the window paints all).
inline bool registerWindowClass(HINSTANCE instance, const char* name, WNDPROC procedure, UINT style = 0,
                                HBRUSH background = nullptr) {
  return detail::registerWith(RegisterClassExA, instance, name, procedure, style, background);
}

// The same for a class of a Unicode name, such as the skin engine's.
inline bool registerWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, UINT style = 0,
                                HBRUSH background = nullptr) {
  return detail::registerWith(RegisterClassExW, instance, name, procedure, style, background);
}

}  // namespace moxilo
