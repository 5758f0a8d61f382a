/*
 * Creates the image button's window and builds two things from its BMP picture: a display bitmap
 * and a window region. create passes the picture bytes and the transparent colour through the
 * creation parameters. The constructor decodes them and makes the bitmap, and WM_CREATE then cuts
 * the region from the decoded pixels. Painting puts black and the bitmap together off-screen and
 * then copies the result to the window in one step.
 */
#include "ui/image_button_win.h"

#include <vector>

#include "base/colour_win.h"
#include "base/top_down_dib_win.h"
#include "picture/bmp_decoder.h"
#include "picture/full_size_sink.h"
#include "ui/image_button_shape.h"

namespace moxilo {
namespace {

struct CreateParams {
  ByteSpan picture;
  Pixel transparent;
};

}  // namespace

HWND ImageButton::create(HWND parent, int id, const RECT& bounds, bool visible, ByteSpan picture,
                         Pixel transparent) {
  // The constructor copies the colour and decodes the bytes during creation, so a pointer to this
  // local is enough.
  CreateParams params{picture, transparent};
  return CreateWindowExW(0, kClassName, L"", WS_CHILD | (visible ? WS_VISIBLE : 0), bounds.left, bounds.top,
                         bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), &params);
}

ImageButton::ImageButton(HWND window, const CREATESTRUCTW& create) : WindowObject(window) {
  const auto& params = *static_cast<const CreateParams*>(create.lpCreateParams);
  transparent_ = params.transparent;
  FullSizeSink sink;
  // If decoding fails, picture_ stays empty, so makeBitmap gives a null bitmap and shapeRuns gives
  // no runs.
  if (decodeBmp(params.picture, sink) == DecodeStatus::Ok) picture_ = sink.image();
  // This must come after picture_ is set, because the bitmap is filled from picture_'s pixels.
  bitmap_ = makeBitmap();
}

LRESULT ImageButton::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      rebuildShape();
      return 0;
    default:
      return defaultHandling(message, wParam, lParam);
  }
}

// A top-down 32-bit DIB section holding the decoded picture.
ScopedBitmap ImageButton::makeBitmap() const {
  const Size size = picture_.size;
  if (size.width <= 0 || size.height <= 0) return ScopedBitmap();
  const BITMAPINFO info = topDownDibInfo(size.width, size.height);
  void* bits = nullptr;
  ScopedBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || bits == nullptr) return ScopedBitmap();
  auto* out = static_cast<Pixel*>(bits);
  // Pixels are copied in the same top-down order, and the top byte of each one is cleared.
  for (std::size_t i = 0; i < picture_.pixels.size(); ++i) out[i] = picture_.pixels[i] & 0x00FFFFFF;
  return bitmap;
}

// Through an off-screen image of the window's size, so that nothing flickers.
void ImageButton::paint(HDC target) const {
  RECT client;
  GetClientRect(window(), &client);
  ScopedMemoryDC canvas(target);
  // The canvas is sized to the client area, not to the picture, so any part the picture does not
  // cover stays black from the fill below.
  ScopedBitmap canvasBitmap(CreateCompatibleBitmap(target, client.right, client.bottom));
  if (!canvas || !canvasBitmap) return;
  ScopedSelect selectCanvas(canvas.get(), canvasBitmap.get());
  FillRect(canvas.get(), &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  if (bitmap_) {
    ScopedMemoryDC source(target);
    ScopedSelect selectSource(source.get(), bitmap_.get());
    // The picture is drawn unscaled, so one larger than the window is cut off at the right and
    // bottom.
    BitBlt(canvas.get(), 0, 0, picture_.size.width, picture_.size.height, source.get(), 0, 0, SRCCOPY);
  }
  BitBlt(target, 0, 0, client.right, client.bottom, canvas.get(), 0, 0, SRCCOPY);
}

// The window keeps only the pixels that differ from the transparent colour
// as the display shows it.
void ImageButton::rebuildShape() const {
  Pixel key = transparent_;
  {
    ScopedWindowDC dc(window());
    // The transparent colour is replaced by the nearest colour the window's device context can
    // show. Without a context the colour is used as given.
    if (dc) key = pixelOf(rgbOfColourRef(GetNearestColor(dc.get(), colourRefOf(rgbOf(transparent_)))));
  }
  const std::vector<ShapeRun> runs = shapeRuns(picture_, key);
  // The buffer holds one RECT per run after the header, so three runs need the header plus three
  // rectangles.
  std::vector<char> data(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
  auto* header = reinterpret_cast<RGNDATAHEADER*>(data.data());
  header->dwSize = sizeof(RGNDATAHEADER);
  header->iType = RDH_RECTANGLES;
  header->nCount = static_cast<DWORD>(runs.size());
  header->nRgnSize = static_cast<DWORD>(runs.size() * sizeof(RECT));
  header->rcBound = {0, 0, picture_.size.width, picture_.size.height};
  auto* rects = reinterpret_cast<RECT*>(data.data() + sizeof(RGNDATAHEADER));
  for (std::size_t i = 0; i < runs.size(); ++i) {
    // Each run becomes a rectangle one scan line high: the run y 4, left 2, right 7 gives the
    // rectangle 2,4 to 7,5.
    rects[i] = {runs[i].left, runs[i].y, runs[i].right, runs[i].y + 1};
  }
  ScopedRegion shape(ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()),
                                     reinterpret_cast<const RGNDATA*>(data.data())));
  // If SetWindowRgn fails, the window keeps its old shape and the region is still deleted by the
  // scope. Only a region that SetWindowRgn accepted is released.
  if (!shape) return;
  // The window owns the region from here on.
  if (SetWindowRgn(window(), shape.get(), TRUE)) shape.release();
}

}  // namespace moxilo
