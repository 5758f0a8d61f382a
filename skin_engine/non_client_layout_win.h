#pragma once
// Where the parts of a skinned window's non-client area lie, in window coordinates. One
// function serves both hit-testing and painting, so they never disagree.
#include <windows.h>

namespace moxilo::skin_engine {

struct NonClientLayout {
  SIZE window{};   // outer size
  RECT client{};   // the client area
  RECT caption{};  // the caption bar, between the top border and the client area
  RECT icon{};     // empty when the window shows no icon
  RECT closeBox{}; // empty when the window has no close box
  RECT title{};    // where the title text goes
};

// The system keeps computing the non-client area (WM_NCCALCSIZE is left alone): the
// layout is read back from the window and client rectangles.
NonClientLayout computeNonClientLayout(HWND window, bool hasIcon);

// Whether the window is of a kind whose non-client area the engine paints: a caption, no
// menu bar, no scroll bars, no minimise or maximise box.
bool hasSkinnableNonClientArea(HWND window);

// Whether the engine paints this window's non-client area now: of that kind, and neither
// minimised nor maximised.
bool isNonClientAreaSkinnable(HWND window);

}  // namespace moxilo::skin_engine
