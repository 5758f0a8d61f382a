#pragma once
// 图片框1: the picture box of the avatar area. A borderless child window of our
// own class that keeps the exact bytes last assigned and paints them over its
// button-face background: stretched as they open, zoomed and panned by the user's wheel,
// drag and keys, stretched again by a double-click. The Badge is its child.
#include <windows.h>

#include <memory>

#include "base/byte_buffer.h"
#include "base/scoped_gdi_win.h"
#include "picture/zoom/zoom_view.h"
#include "ui/window_object_win.h"

namespace moxilo {

class PictureView;

class PictureBox : public WindowObject<PictureBox> {
 public:
  static constexpr wchar_t kClassName[] = L"MoxiloPictureBox";
  // A double-click takes the picture back to stretched.
  static constexpr UINT kClassStyle = CS_DBLCLKS;

  // Creates the box as child `id` of `parent`; the window owns the object and
  // frees it when it is destroyed. Null when the window cannot be made.
  static PictureBox* create(HWND parent, int id, const RECT& bounds, bool visible);

  // A fresh copy of the bytes last assigned (empty: no picture).
  ByteBuffer pictureBytes() const { return bytes_ ? *bytes_ : ByteBuffer{}; }
  // Whether bytes are assigned, without copying them.
  bool hasPicture() const { return bytes_ && !bytes_->empty(); }

  // Keeps `bytes` (moved in, or a copy made by the caller's argument), shows
  // what they decode to (nothing when they are empty or no picture) and
  // repaints the whole box. From here on they never change: the view's
  // workers share them for as long as they read them.
  void setPictureBytes(ByteBuffer bytes);

  // A wheel turn of `delta` units with the cursor at `screen`, wherever the
  // window system sent it: zooms about that point of the box.
  void wheel(int delta, POINT screen);
  // A zoom key (zoom, pan, back to stretched).
  void zoomKey(ZoomKey key, bool shift);

  void paint(HDC dc);

 private:
  friend class WindowObject<PictureBox>;
  PictureBox(HWND window, const CREATESTRUCTW&);
  ~PictureBox();
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void onLeftDown(POINT point);
  void onMouseMove(POINT point);
  bool onSetCursor(HWND under, int hit);

  ScopedBrush background_;  // the button-face colour as it was at creation
  SharedBytes bytes_;
  std::unique_ptr<PictureView> view_;
  HWND tooltip_ = nullptr;  // destroyed with the top-level window that owns it
  bool dragging_ = false;
  POINT dragFrom_{};        // where the last move of the drag ended
};

}  // namespace moxilo
