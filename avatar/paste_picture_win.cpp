// Paste: the clipboard's picture into the picture box, in the order a picture
// keeps most of itself: a PNG file, a bitmap with alpha (CF_DIBV5), a plain
// bitmap (CF_DIB), then files copied in a file manager, taken as a drop.
#include <optional>
#include <string>
#include <utility>

#include "avatar/avatar_commands_win.h"
#include "base/scoped_clipboard_win.h"
#include "picture/dib/clipboard_dib.h"
#include "picture/picture_limits.h"
#include "picture/recognise.h"
#include "ui/file_drop_win.h"
#include "ui/picture_box_win.h"

namespace moxilo {
namespace {

// What the clipboard offers: a picture file's bytes, or a file to read.
struct ClipboardPicture {
  ByteBuffer bytes;
  std::wstring file;
};

std::optional<ClipboardPicture> pngOnClipboard() {
  const UINT png = RegisterClipboardFormatW(kPngClipboardFormat);
  if (png == 0 || !IsClipboardFormatAvailable(png)) return std::nullopt;
  const LockedGlobal block(GetClipboardData(png));
  const ByteSpan bytes = block.bytes();
  if (bytes.size() > kMaxPictureFileSize || recognisePicture(bytes) != PictureKind::Png) return std::nullopt;
  return ClipboardPicture{ByteBuffer(bytes.begin(), bytes.end()), {}};
}

// A bitmap becomes a plain BMP file, so that the box holds file bytes as it
// does for every other source and Save and a later Open see a simple file.
std::optional<ClipboardPicture> bitmapOnClipboard(UINT format) {
  if (!IsClipboardFormatAvailable(format)) return std::nullopt;
  const LockedGlobal block(GetClipboardData(format));
  std::optional<ByteBuffer> bmp = bmpFileOfDib(block.bytes());
  if (!bmp) return std::nullopt;
  return ClipboardPicture{std::move(*bmp), {}};
}

std::optional<ClipboardPicture> fileOnClipboard() {
  if (!IsClipboardFormatAvailable(CF_HDROP)) return std::nullopt;
  std::wstring file = firstFileOf(static_cast<HDROP>(GetClipboardData(CF_HDROP)));
  if (file.empty()) return std::nullopt;
  return ClipboardPicture{{}, std::move(file)};
}

std::optional<ClipboardPicture> pictureOnClipboard() {
  if (auto png = pngOnClipboard()) return png;
  if (auto bitmap = bitmapOnClipboard(CF_DIBV5)) return bitmap;
  if (auto bitmap = bitmapOnClipboard(CF_DIB)) return bitmap;
  return fileOnClipboard();
}

// Opens the clipboard only for the copying, retried for a bounded time while
// another program holds it; nothing when it stays held.
std::optional<ClipboardPicture> takeFromClipboard(HWND owner) {
  const ScopedClipboard clipboard(owner, kClipboardWaitMs);
  if (!clipboard) return std::nullopt;
  return pictureOnClipboard();
}

}  // namespace

void pastePicture(AvatarControls& area) {
  if (!area.pictureBox) return;
  std::optional<ClipboardPicture> picture = takeFromClipboard(GetAncestor(area.pictureBox->window(), GA_ROOT));
  if (!picture) return;
  // The clipboard is closed again before a file is read.
  if (!picture->file.empty()) return openDroppedFile(area, picture->file);
  area.pictureBox->setPictureBytes(std::move(picture->bytes));
}

}  // namespace moxilo
