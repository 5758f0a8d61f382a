#pragma once
// 图片框1: the picture box of the avatar area. A borderless child window of our
// own class that keeps the exact bytes last assigned and paints them stretched
// over its button-face background. The Badge is its child.
#include <windows.h>

#include <memory>

#include "base/byte_buffer.h"
#include "base/scoped_gdi_win.h"
#include "ui/window_object_win.h"

namespace moxilo {

class PictureView;

class PictureBox : public WindowObject<PictureBox> {
 public:
  static constexpr wchar_t kClassName[] = L"MoxiloPictureBox";

  // Creates the box as child `id` of `parent`; the window owns the object and
  // frees it when it is destroyed. Null when the window cannot be made.
  static PictureBox* create(HWND parent, int id, const RECT& bounds, bool visible);

  // A fresh copy of the bytes last assigned (empty: no picture).
  ByteBuffer pictureBytes() const { return bytes_; }
  // Whether bytes are assigned, without copying them.
  bool hasPicture() const { return !bytes_.empty(); }

  // Keeps `bytes` (moved in, or a copy made by the caller's argument), shows
  // what they decode to (nothing when they are empty or no picture) and
  // repaints the whole box.
  void setPictureBytes(ByteBuffer bytes);

  void paint(HDC dc);

 private:
  friend class WindowObject<PictureBox>;
  PictureBox(HWND window, const CREATESTRUCTW&);
  ~PictureBox();
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

  ScopedBrush background_;  // the button-face colour as it was at creation
  ByteBuffer bytes_;
  std::unique_ptr<PictureView> view_;
};

}  // namespace moxilo
