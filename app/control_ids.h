#pragma once
// The control ids of the two windows, named by role: defined here once and
// used by the designs, the commands, the unit tests and the end-to-end driver.
// An id is the control's 1-based place in its window's design order, where a
// container comes after what it contains.

namespace moxilo {

namespace main_window {
enum ControlId : int {
  userGroupLabel = 1,  // 标签2
  downloadLabel,       // 标签1
  contact,             // 按钮7, opens AboutWindow
  nudgeDown,           // 按钮6
  nudgeUp,             // 按钮5
  nudgeLeft,           // 按钮4
  nudgeRight,          // 按钮3
  badge,               // 图形按钮1
  fileDialog,          // 通用对话框1, no window of its own
  save,                // 按钮2
  open,                // 按钮1
  pictureBox,          // 图片框1
  avatarArea,          // 分组框1
};
inline constexpr int kControlCount = avatarArea;
}  // namespace main_window

namespace about_window {
enum ControlId : int {
  text = 1,  // 编辑框1
};
}  // namespace about_window

}  // namespace moxilo
