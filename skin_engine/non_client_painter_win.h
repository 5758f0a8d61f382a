#pragma once
// Paints the non-client area of a skinned top-level window into a canvas of
// the window's size: border, caption, icon, title and close box.
#include <windows.h>

#include <string>

#include "skin_engine/non_client_layout_win.h"
#include "skin_engine/paint_tools_win.h"
#include "skin_engine/skin_theme_win.h"

namespace moxilo::skin_engine {

struct NonClientLook {
  bool active = false;
  bool closeHot = false;
  bool closePressed = false;
  bool aero = false;
  std::wstring title;
  HICON icon = nullptr;
  bool operator==(const NonClientLook&) const = default;
};

void paintNonClientArea(DibCanvas& canvas, const NonClientLayout& layout, const SkinTheme& theme,
                        const NonClientLook& look);

}  // namespace moxilo::skin_engine
