// The Open command: the open-file dialog, then the chosen file into the picture
// box; and a dropped file, taken as if chosen there.
#include <optional>
#include <string>
#include <utility>

#include "avatar/avatar_area_win.h"
#include "avatar/file_io_win.h"
#include "ui/file_dialog_win.h"
#include "ui/picture_box_win.h"

namespace moxilo {
namespace {

// `path` in the ANSI code page, when it converts there and back unchanged;
// nothing when the code page cannot hold one of its characters.
std::optional<std::string> ansiPathOf(const std::wstring& path) {
  const int wideLength = static_cast<int>(path.size());
  const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.data(), wideLength, nullptr, 0,
                                         nullptr, nullptr);
  if (length <= 0) return std::nullopt;
  std::string ansi(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.data(), wideLength, ansi.data(), length, nullptr,
                      nullptr);
  const int backLength = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, ansi.data(), length, nullptr, 0);
  if (backLength != wideLength) return std::nullopt;
  std::wstring back(static_cast<std::size_t>(backLength), L'\0');
  MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, ansi.data(), length, back.data(), backLength);
  if (back != path) return std::nullopt;
  return ansi;
}

}  // namespace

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

void openDroppedFile(AvatarArea& area, const std::wstring& path) {
  if (!area.fileDialog || !area.pictureBox) return;
  // The dialog works in the ANSI code page: a name it cannot hold leaves the
  // path it proposes as it was. The file itself is read by its full name.
  if (std::optional<std::string> ansi = ansiPathOf(path)) area.fileDialog->setSelectedPath(std::move(*ansi));
  std::optional<ByteBuffer> bytes = readWholeFile(path);
  if (bytes) area.pictureBox->setPictureBytes(std::move(*bytes));
}

}  // namespace moxilo
