#pragma once
// The one binding of a window to its C++ object, for every window class the
// program registers with an object: the object is made with the window
// (WM_NCCREATE, from the creation parameters) and freed with it (WM_NCDESTROY,
// after its own last handler has run). In between, the class's procedure hands
// every message to the object's handle(), which only dispatches to named
// handlers. An object that paints has one paint(HDC), which serves WM_PAINT and
// WM_PRINTCLIENT alike and covers the whole window, so nothing is erased first.
//
//   class Label : public WindowObject<Label> {
//    public:
//     static constexpr wchar_t kClassName[] = L"...";
//     void paint(HDC dc);  // only for a window that paints itself
//    private:
//     friend class WindowObject<Label>;
//     Label(HWND window, const CREATESTRUCTW& create);
//     LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
//   };
#include <windows.h>

#include <cwchar>
#include <iterator>

#include "base/scoped_gdi_win.h"
#include "base/window_class_win.h"

namespace moxilo {

template <typename Object>
class WindowObject {
 public:
  WindowObject(const WindowObject&) = delete;
  WindowObject& operator=(const WindowObject&) = delete;

  // Registers the class once per process; false when that fails.
  static bool registerClass(HINSTANCE instance, UINT style = 0, HBRUSH background = nullptr) {
    return registerWindowClass(instance, Object::kClassName, procedure, style, background);
  }

  // The object of a window of this class; null for any other window.
  static Object* from(HWND window) {
    wchar_t name[64] = {};
    if (window == nullptr || GetClassNameW(window, name, static_cast<int>(std::size(name))) == 0 ||
        std::wcscmp(name, Object::kClassName) != 0) {
      return nullptr;
    }
    return bound(window);
  }

  HWND window() const { return window_; }

 protected:
  explicit WindowObject(HWND window) : window_(window) {}
  ~WindowObject() = default;

  LRESULT defaultHandling(UINT message, WPARAM wParam, LPARAM lParam) const {
    return DefWindowProcW(window_, message, wParam, lParam);
  }

 private:
  static constexpr bool kPaints = requires(Object& object, HDC dc) { object.paint(dc); };

  static bool isPaintMessage(UINT message) {
    return message == WM_PAINT || message == WM_PRINTCLIENT || message == WM_ERASEBKGND;
  }

  // The object's paint(HDC), into the window's update area or into the DC that
  // WM_PRINTCLIENT brings.
  static LRESULT onPaintMessage(Object& object, UINT message, WPARAM wParam) {
    if (message == WM_ERASEBKGND) return 1;  // the paint covers the whole window
    if (message == WM_PRINTCLIENT) {
      object.paint(reinterpret_cast<HDC>(wParam));
      return 0;
    }
    ScopedPaint painting(object.window());
    object.paint(painting.get());
    return 0;
  }

  static Object* bound(HWND window) { return reinterpret_cast<Object*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* made = new Object(window, *reinterpret_cast<const CREATESTRUCTW*>(lParam));
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(made));
    }
    Object* object = bound(window);
    if (object == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    if constexpr (kPaints) {
      if (isPaintMessage(message)) return onPaintMessage(*object, message, wParam);
    }
    const LRESULT result = object->handle(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      delete object;
    }
    return result;
  }

  HWND window_;
};

}  // namespace moxilo
