#pragma once
// Owners of GDI objects and device contexts: released on every path.
#include <windows.h>

#include "base/scoped_owner_win.h"

namespace moxilo {

namespace release {
template <typename T>
inline void deleteObject(T object) { DeleteObject(object); }
inline void destroyIcon(HICON icon) { DestroyIcon(icon); }
}  // namespace release

// A GDI object (bitmap, brush, font, palette, region) deleted with DeleteObject.
template <typename T>
using ScopedGdiObject = ScopedOwner<T, release::deleteObject<T>>;

using ScopedBitmap = ScopedGdiObject<HBITMAP>;
using ScopedBrush = ScopedGdiObject<HBRUSH>;
using ScopedFont = ScopedGdiObject<HFONT>;
using ScopedPalette = ScopedGdiObject<HPALETTE>;
using ScopedRegion = ScopedGdiObject<HRGN>;

// A window's DC from GetDC (client) or GetWindowDC (whole window), given back
// with ReleaseDC.
class ScopedWindowDC {
 public:
  enum class Area { Client, Window };
  explicit ScopedWindowDC(HWND window, Area area = Area::Client)
      : window_(window), dc_(area == Area::Client ? GetDC(window) : GetWindowDC(window)) {}
  ~ScopedWindowDC() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  ScopedWindowDC(const ScopedWindowDC&) = delete;
  ScopedWindowDC& operator=(const ScopedWindowDC&) = delete;

  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

// A memory DC from CreateCompatibleDC, deleted with DeleteDC.
class ScopedMemoryDC {
 public:
  explicit ScopedMemoryDC(HDC compatibleWith) : dc_(CreateCompatibleDC(compatibleWith)) {}
  ~ScopedMemoryDC() {
    if (dc_) DeleteDC(dc_);
  }
  ScopedMemoryDC(const ScopedMemoryDC&) = delete;
  ScopedMemoryDC& operator=(const ScopedMemoryDC&) = delete;

  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HDC dc_;
};

// BeginPaint/EndPaint around a WM_PAINT handler.
class ScopedPaint {
 public:
  explicit ScopedPaint(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
  ~ScopedPaint() { EndPaint(window_, &paint_); }
  ScopedPaint(const ScopedPaint&) = delete;
  ScopedPaint& operator=(const ScopedPaint&) = delete;

  HDC get() const { return dc_; }
  const RECT& area() const { return paint_.rcPaint; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

// Selects an object into a DC and puts the previous one back. Select before the
// owner of the object is destroyed, i.e. declare the ScopedSelect after it.
class ScopedSelect {
 public:
  ScopedSelect(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~ScopedSelect() {
    if (previous_ && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
  }
  ScopedSelect(const ScopedSelect&) = delete;
  ScopedSelect& operator=(const ScopedSelect&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// Selects and realises a palette in a DC and puts the previous one back.
// Palettes need SelectPalette, which SelectObject does not do.
class ScopedPaletteSelect {
 public:
  ScopedPaletteSelect(HDC dc, HPALETTE palette) : dc_(dc), previous_(SelectPalette(dc, palette, FALSE)) {
    RealizePalette(dc);
  }
  ~ScopedPaletteSelect() {
    if (previous_) SelectPalette(dc_, previous_, FALSE);
  }
  ScopedPaletteSelect(const ScopedPaletteSelect&) = delete;
  ScopedPaletteSelect& operator=(const ScopedPaletteSelect&) = delete;

 private:
  HDC dc_;
  HPALETTE previous_;
};

// An icon made from data (CreateIconFromResourceEx), destroyed with
// DestroyIcon. Shared icons (LoadImage with LR_SHARED) are not owned.
using ScopedIcon = ScopedOwner<HICON, release::destroyIcon>;

}  // namespace moxilo
