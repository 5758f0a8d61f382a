#include "app/open_window_record_win.h"

#include "app/commands_win.h"
#include "app/keyboard_rules.h"
#include "app/window_registry_win.h"
#include "ui/file_drop_win.h"

namespace moxilo {

bool OpenWindowRecord::registerClass(HINSTANCE instance) {
  const auto buttonFace = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  return WindowObject::registerClass(instance, 0, buttonFace);
}

OpenWindowRecord* OpenWindowRecord::create(const WindowDesign& design, HWND owner) {
  if (!registerClass(GetModuleHandleW(nullptr))) return nullptr;
  HWND window = createDesignedWindow(design.settings, kClassName, owner, const_cast<WindowDesign*>(&design));
  OpenWindowRecord* record = from(window);
  if (record == nullptr) return nullptr;
  if (!buildControls(window, design.controls, record->controls)) {
    DestroyWindow(window);  // the record goes with it
    return nullptr;
  }
  // Without OLE the window only takes no drops; everything else works.
  if (isBound(design, kWindowItself, Event::Dropped)) {
    record->takesDrops_ = acceptFileDrops(window, [window](const std::wstring& path) {
      if (OpenWindowRecord* open = findOpenWindow(window)) {
        raiseEvent(*open, kWindowItself, Event::Dropped, {.droppedFile = path});
      }
    });
  }
  return record;
}

OpenWindowRecord::OpenWindowRecord(HWND window, const CREATESTRUCTW& create)
    : WindowObject(window), design(*static_cast<const WindowDesign*>(create.lpCreateParams)) {
  windowOpened(*this);
}

bool OpenWindowRecord::available(int id) const {
  HWND control = controls.window(id);
  return control != nullptr && IsWindowVisible(control) && IsWindowEnabled(control);
}

LRESULT OpenWindowRecord::onCommand(WPARAM wParam, HWND control) {
  const int id = controls.idOf(control);
  if (id == 0) return defaultHandling(WM_COMMAND, wParam, reinterpret_cast<LPARAM>(control));
  if (HIWORD(wParam) == BN_CLICKED && design.control(id).kind == ControlKind::Button) {
    raiseEvent(*this, id, Event::Clicked);
  }
  return 0;
}

LRESULT OpenWindowRecord::onControlColour(UINT message, WPARAM wParam, LPARAM lParam) {
  if (HBRUSH brush = controls.colour(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam))) {
    return reinterpret_cast<LRESULT>(brush);
  }
  return defaultHandling(message, wParam, lParam);
}

// Deactivation remembers which control had the focus.
LRESULT OpenWindowRecord::onActivate(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == WA_INACTIVE) {
    HWND focus = GetFocus();
    if (focus != nullptr && IsChild(window(), focus)) rememberedFocus_ = focus;
  }
  return defaultHandling(WM_ACTIVATE, wParam, lParam);
}

// The focus goes back to the control that had it when the window was
// deactivated, else to the first available tab stop.
LRESULT OpenWindowRecord::onSetFocus() {
  HWND remembered = rememberedFocus_;
  if (remembered != nullptr && IsWindow(remembered) && IsChild(window(), remembered) &&
      IsWindowVisible(remembered) && IsWindowEnabled(remembered)) {
    SetFocus(remembered);
    return 0;
  }
  const int first = nextTabStop(design, 0, true, [this](int id) { return available(id); });
  if (first != 0) SetFocus(controls.window(first));
  return 0;
}

// Nothing is asked whether the window may close: closing always goes on. The
// modal scope ends before the destruction, so that the window enabled again is
// there to be activated when this one goes.
LRESULT OpenWindowRecord::onClose() {
  modal_.reset();
  DestroyWindow(window());
  return 0;
}

LRESULT OpenWindowRecord::onDestroy() {
  if (takesDrops_) refuseFileDrops(window());
  takesDrops_ = false;
  return defaultHandling(WM_DESTROY, 0, 0);
}

LRESULT OpenWindowRecord::onNcDestroy(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = defaultHandling(WM_NCDESTROY, wParam, lParam);
  windowDestroyed(*this);
  return result;
}

LRESULT OpenWindowRecord::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      return onCommand(wParam, reinterpret_cast<HWND>(lParam));
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      return onControlColour(message, wParam, lParam);
    case WM_ACTIVATE:
      return onActivate(wParam, lParam);
    case WM_SETFOCUS:
      return onSetFocus();
    case WM_CLOSE:
      return onClose();
    case WM_DESTROY:
      return onDestroy();
    case WM_NCDESTROY:
      return onNcDestroy(wParam, lParam);
    default:
      return defaultHandling(message, wParam, lParam);
  }
}

}  // namespace moxilo
