#pragma once
// The controls of MainWindow that the avatar commands work on, and the commands
// that the wiring table binds to its buttons. MainWindow finds the controls by
// their ids (app/control_ids.h) for each command.
#include <windows.h>

#include <string>

namespace moxilo {

class PictureBox;  // ui/picture_box_win.h
class FileDialog;  // ui/file_dialog_win.h

struct AvatarControls {
  PictureBox* pictureBox = nullptr;  // 图片框1
  HWND badge = nullptr;              // 图形按钮1
  FileDialog* fileDialog = nullptr;  // 通用对话框1
};

void openPicture(AvatarControls& area);
void saveAvatar(AvatarControls& area);
// A file dropped on MainWindow (or copied in a file manager and pasted), read
// as if it had been confirmed in the open-file dialog.
void openDroppedFile(AvatarControls& area, const std::wstring& path);
// The clipboard's picture into the picture box; nothing changes when it holds
// none.
void pastePicture(AvatarControls& area);
// The avatar as the box shows it, Badge included (what Save writes), onto the
// clipboard as a bitmap and a PNG file; nothing without a picture.
void copyAvatar(AvatarControls& area);
void nudgeBadgeLeft(AvatarControls& area);
void nudgeBadgeRight(AvatarControls& area);
void nudgeBadgeUp(AvatarControls& area);
void nudgeBadgeDown(AvatarControls& area);

}  // namespace moxilo
