#pragma once
// The tip that the picture box shows under the cursor while it holds a
// picture: what the wheel, a drag and a double-click do there.
#include <windows.h>

namespace moxilo {

// Makes the tip for the whole client area of `box`, inactive at first. The
// tip is a window owned by the box's top-level window, which destroys it
// with itself; null when it cannot be made.
HWND createBoxTooltip(HWND box);

// Shows the tip (with a picture) or keeps it hidden (without one).
void activateBoxTooltip(HWND tooltip, bool active);

}  // namespace moxilo
