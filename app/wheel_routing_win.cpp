/*
 * Decides whether a queued wheel message should zoom a window's picture box, judging by where the
 * cursor is rather than which window got the message.
 */
#include "app/wheel_routing_win.h"

#include <windowsx.h>

#include "app/open_window_record_win.h"
#include "app/window_design.h"
#include "app/window_registry_win.h"
#include "ui/picture_box_win.h"

namespace moxilo {

bool routeWheelToPictureBox(const MSG& message) {
  if (message.message != WM_MOUSEWHEEL || message.hwnd == nullptr || !IsWindowEnabled(message.hwnd)) return false;
  // GA_ROOT climbs from whichever child received the turn to its top-level window, since only
  // top-level windows have records.
  const OpenWindowRecord* record = findOpenWindow(GetAncestor(message.hwnd, GA_ROOT));
  if (record == nullptr) return false;
  const int boxId = pictureBoxOf(record->design);
  PictureBox* box = boxId != 0 ? PictureBox::from(record->controls.window(boxId)) : nullptr;
  if (box == nullptr || !IsWindowVisible(box->window())) return false;
  // WM_MOUSEWHEEL carries the cursor in screen coordinates, matching what GetWindowRect returns.
  const POINT cursor{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
  RECT onScreen{};
  if (!GetWindowRect(box->window(), &onScreen) || !PtInRect(&onScreen, cursor)) return false;
  box->wheel(GET_WHEEL_DELTA_WPARAM(message.wParam), cursor);
  return true;
}

}  // namespace moxilo
