// The Open command: the open-file dialog, then the chosen file into the picture
// box.
#include <optional>
#include <utility>

#include "avatar/avatar_area_win.h"
#include "avatar/file_io_win.h"
#include "ui/file_dialog_win.h"
#include "ui/picture_box_win.h"

namespace moxilo {

void openPicture(AvatarArea& area) {
  if (!area.fileDialog || !area.pictureBox) return;
  FileDialog& dialog = *area.fileDialog;
  // A cancelled dialog still goes on: the last confirmed path, if any, is read
  // again in its present state, and no path gives an empty picture.
  dialog.showOpen();
  std::optional<ByteBuffer> bytes = readWholeFile(dialog.selectedPath());
  // A file too big to be a picture is refused unread: the box keeps its picture.
  if (bytes) area.pictureBox->setPictureBytes(std::move(*bytes));
}

}  // namespace moxilo
