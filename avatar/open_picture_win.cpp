// The Open command: the open-file dialog, then the chosen file into the picture
// box; and a dropped file, taken as if chosen there.
#include <optional>
#include <string>
#include <utility>

#include "avatar/avatar_commands_win.h"
#include "base/whole_file_win.h"
#include "picture/picture_limits.h"
#include "ui/file_dialog_win.h"
#include "ui/picture_box_win.h"

namespace moxilo {
namespace {

// The file at `path`, or nothing when it is too big to be a picture.
std::optional<ByteBuffer> readPictureFile(const std::wstring& path) {
  return readWholeFile(path, kMaxPictureFileSize);
}

}  // namespace

void openPicture(AvatarControls& area) {
  if (!area.fileDialog || !area.pictureBox) return;
  FileDialog& dialog = *area.fileDialog;
  // A cancelled dialog still goes on: the last confirmed path, if any, is read
  // again in its present state, and no path gives an empty picture.
  dialog.showOpen();
  std::optional<ByteBuffer> bytes = readPictureFile(dialog.selectedPath());
  // A file too big to be a picture is refused unread: the box keeps its picture.
  if (bytes) area.pictureBox->setPictureBytes(std::move(*bytes));
}

void openDroppedFile(AvatarControls& area, const std::wstring& path) {
  if (!area.fileDialog || !area.pictureBox) return;
  area.fileDialog->setSelectedPath(path);
  std::optional<ByteBuffer> bytes = readPictureFile(path);
  if (bytes) area.pictureBox->setPictureBytes(std::move(*bytes));
}

}  // namespace moxilo
