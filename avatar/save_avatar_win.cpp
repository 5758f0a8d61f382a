// The Save command: the picture box as the screen shows it, Badge included,
// written as a BMP file under whatever name the user confirms.
#include <string>

#include "avatar/avatar_commands_win.h"
#include "avatar/capture_win.h"
#include "base/code_page_win.h"
#include "base/error_caption.h"
#include "base/whole_file_win.h"
#include "ui/file_dialog_win.h"
#include "ui/picture_box_win.h"

namespace moxilo {
namespace {

// A line on why, for the reasons a user can act on; none for the rest.
const wchar_t* failureReason(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return L"磁盘空间不足。";
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return L"没有写入的权限。";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return L"文件正被其他程序使用。";
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
      return L"文件夹不存在。";
    default:
      return nullptr;
  }
}

// Owned by no window and task-modal, like the program's other boxes; the
// existing file, if any, is as it was.
void reportNotSaved(const std::wstring& path, DWORD error) {
  std::wstring text = L"头像没有保存：\r\n" + path;
  if (const wchar_t* reason = failureReason(error)) {
    text += L"\r\n";
    text += reason;
  }
  MessageBoxW(nullptr, text.c_str(), windowsText(kWideErrorCaption), MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace

void saveAvatar(AvatarControls& area) {
  if (!area.fileDialog || !area.pictureBox) return;
  if (!area.pictureBox->hasPicture()) {
    MessageBoxW(nullptr, L"请打开图片", L"信息：", MB_ICONINFORMATION | MB_TASKMODAL);
    return;
  }
  FileDialog& dialog = *area.fileDialog;
  // After a cancel the remembered path is the last one confirmed, most often
  // the picture the user opened: never write the avatar over it.
  if (!dialog.showSave()) return;

  // Repaint the box and the Badge where the dialog lay, so that the capture
  // holds the avatar and nothing of the dialog.
  const HWND box = area.pictureBox->window();
  RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const ByteBuffer image = captureWindowImage(box);
  // Nothing captured: the chosen file is neither created nor emptied.
  if (image.empty()) return;
  const std::wstring path = dialog.selectedPath();
  if (!writeWholeFile(path, image)) reportNotSaved(path, GetLastError());
}

}  // namespace moxilo
