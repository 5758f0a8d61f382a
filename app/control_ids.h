#pragma once
// The control ids of the two windows, named by role: defined here once and
// used by the designs, the commands, the unit tests and the end-to-end driver.
// An id is a stable name and its control's window id; it says nothing of where
// the control is made, stacked or reached by Tab (the design says that).

namespace moxilo {

namespace main_window {
enum ControlId : int {
  userGroupLabel = 1,  // 标签2
  downloadLabel = 2,   // 标签1
  contact = 3,         // 按钮7, opens AboutWindow
  nudgeDown = 4,       // 按钮6
  nudgeUp = 5,         // 按钮5
  nudgeLeft = 6,       // 按钮4
  nudgeRight = 7,      // 按钮3
  badge = 8,           // 图形按钮1
  fileDialog = 9,      // 通用对话框1, no window of its own
  save = 10,           // 按钮2
  open = 11,           // 按钮1
  pictureBox = 12,     // 图片框1
  avatarArea = 13,     // 分组框1
};
}  // namespace main_window

namespace about_window {
enum ControlId : int {
  text = 1,  // 编辑框1
};
}  // namespace about_window

}  // namespace moxilo
