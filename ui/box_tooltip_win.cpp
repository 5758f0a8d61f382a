/*
 * Makes a tooltip owned by the box with one tool over its client area, added inactive until
 * activateBoxTooltip turns it on; that call skips a null tooltip, so a failed creation needs no
 * check.
 */
#include "ui/box_tooltip_win.h"

#include <commctrl.h>

namespace moxilo {
namespace {

constexpr wchar_t kGestureTip[] = L"滚轮缩放，拖动移动，双击还原";

TTTOOLINFOW toolOf(HWND box) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // TTF_IDISHWND makes uId the box's handle, so the tool spans its whole client area; TTF_SUBCLASS
  // has the tooltip read the box's mouse messages itself.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = box;
  tool.uId = reinterpret_cast<UINT_PTR>(box);
  tool.lpszText = const_cast<wchar_t*>(kGestureTip);
  return tool;
}

}  // namespace

HWND createBoxTooltip(HWND box) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  HWND tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, box, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
  if (tooltip == nullptr) return nullptr;
  TTTOOLINFOW tool = toolOf(box);
  SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(tooltip, TTM_ACTIVATE, FALSE, 0);
  return tooltip;
}

void activateBoxTooltip(HWND tooltip, bool active) {
  if (tooltip != nullptr) SendMessageW(tooltip, TTM_ACTIVATE, active ? TRUE : FALSE, 0);
}

}  // namespace moxilo
