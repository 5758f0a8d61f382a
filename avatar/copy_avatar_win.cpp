// The Copy command: the picture box as the screen shows it, Badge included
// (exactly what Save writes), put on the clipboard as a bitmap (CF_DIB,
// 24-bit, bottom-up) and as a PNG file (the registered format "PNG").
#include <optional>

#include "avatar/avatar_commands_win.h"
#include "avatar/capture_win.h"
#include "base/scoped_clipboard_win.h"
#include "picture/bmp_file_image.h"
#include "picture/png/png_encoder.h"
#include "ui/picture_box_win.h"

namespace moxilo {
namespace {

// The clipboard takes the block over when it accepts it.
void putOnClipboard(UINT format, ByteSpan bytes) {
  ScopedGlobal block = globalCopyOf(bytes);
  if (block && SetClipboardData(format, block.get()) != nullptr) block.release();
}

}  // namespace

void copyAvatar(AvatarControls& area) {
  if (!area.pictureBox || !area.pictureBox->hasPicture()) return;
  const HWND box = area.pictureBox->window();
  RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const StillImage pixels = captureWindowPixels(box);
  const std::optional<ByteBuffer> bmp = encodeBmp(pixels);
  if (!bmp) return;
  // The bitmap is the file without its file header; the PNG holds the same pixels.
  const ByteSpan dib = ByteSpan(*bmp).subspan(kBmpFileHeaderSize);
  const std::optional<ByteBuffer> png = encodePng(pixels);

  const ScopedClipboard clipboard(GetAncestor(box, GA_ROOT), kClipboardWaitMs);
  if (!clipboard || !EmptyClipboard()) return;
  putOnClipboard(CF_DIB, dib);
  if (const UINT pngFormat = RegisterClipboardFormatW(kPngClipboardFormat); png && pngFormat != 0) {
    putOnClipboard(pngFormat, *png);
  }
}

}  // namespace moxilo
