/*
 * Drives real pointer input over the picture box at points given in box pixels from its top-left
 * corner. Each gesture ends by parking the pointer in the screen's bottom-right corner and waiting
 * up to 3 s for the main window's tooltip to go, so later screen reads of the box see no tip.
 */
#include "box_gestures.h"

namespace e2e {

POINT onScreen(const Moxilo& app, double x, double y) {
  const RECT box = windowRect(app.control(main_window::pictureBox));
  return POINT{box.left + static_cast<LONG>(x), box.top + static_cast<LONG>(y)};
}

void parkPointer(const Moxilo& app) {
  moveMouse(POINT{GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1});
  waitUntil([&] { return app.waitForWindow(app.mainWindow(), L"tooltips_class32", 0ms) == nullptr; }, 3s);
}

void wheelOver(const Moxilo& app, double x, double y, int delta) {
  moveMouse(onScreen(app, x, y));
  wheelInput(delta);
  parkPointer(app);
}

void drag(const Moxilo& app, POINT from, POINT by) {
  const POINT start = onScreen(app, from.x, from.y);
  pointerInput(start, MOUSEEVENTF_LEFTDOWN);
  constexpr int kSteps = 4;
  for (int i = 1; i <= kSteps; ++i) {
    // Integer steps: with by.x = 10 the pointer goes to +2, +5, +7 and +10, so the last move ends
    // exactly on the release point.
    moveMouse(POINT{start.x + by.x * i / kSteps, start.y + by.y * i / kSteps});
  }
  pointerInput(POINT{start.x + by.x, start.y + by.y}, MOUSEEVENTF_LEFTUP);
  parkPointer(app);
}

void doubleClick(const Moxilo& app, double x, double y) {
  const POINT at = onScreen(app, x, y);
  for (int i = 0; i < 2; ++i) {
    pointerInput(at, MOUSEEVENTF_LEFTDOWN);
    pointerInput(at, MOUSEEVENTF_LEFTUP);
  }
  parkPointer(app);
}

}  // namespace e2e
