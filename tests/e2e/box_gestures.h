#pragma once
// Real pointer input over the picture box (SendInput), as the zoom tests
// give it: points in box pixels from its top-left corner.
#include <windows.h>

#include "driver.h"

namespace e2e {

// The screen point of a point of the box.
POINT onScreen(const Moxilo& app, double x, double y);
// Moves the pointer far from the window, so that no tip stands over the box
// while it is read.
void parkPointer(const Moxilo& app);
// One wheel turn of `delta` units with the pointer at a point of the box.
void wheelOver(const Moxilo& app, double x, double y, int delta);
// Press at a point of the box, move by (dx, dy) in a few steps, let go.
void drag(const Moxilo& app, POINT from, POINT by);
void doubleClick(const Moxilo& app, double x, double y);

}  // namespace e2e
