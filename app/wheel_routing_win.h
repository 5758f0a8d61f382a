#pragma once
// The wheel over a window's picture box: the window system sends the turn to
// the focused control (or, elsewhere, to the window under the cursor), so the
// message loop looks at where the cursor is instead.
#include <windows.h>

namespace moxilo {

// True when the message was a wheel turn with the cursor over the picture box
// of an enabled open window, which has then zoomed.
bool routeWheelToPictureBox(const MSG& message);

}  // namespace moxilo
