#include "avatar/capture_win.h"

#include <cstdint>
#include <vector>

#include "base/scoped_gdi_win.h"
#include "base/top_down_dib_win.h"
#include "picture/bmp_file_image.h"

namespace moxilo {
namespace {

// Entries taken from the system palette on a palette display: 255, not 256.
constexpr WORD kSystemPaletteEntries = 255;
constexpr WORD kLogicalPaletteVersion = 0x300;

// On a palette display the conversion goes through the first 255 entries of
// the system palette; otherwise through the stock palette, which is not ours to
// delete, so `owned` stays empty.
HPALETTE conversionPalette(HDC screen, ScopedPalette& owned) {
  if ((GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) == 0) {
    return static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  }
  std::vector<std::uint8_t> storage(sizeof(LOGPALETTE) + kSystemPaletteEntries * sizeof(PALETTEENTRY));
  auto* logical = reinterpret_cast<LOGPALETTE*>(storage.data());
  logical->palVersion = kLogicalPaletteVersion;
  logical->palNumEntries = kSystemPaletteEntries;
  GetSystemPaletteEntries(screen, 0, kSystemPaletteEntries, logical->palPalEntry);
  owned.reset(CreatePalette(logical));
  return owned ? owned.get() : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
}

// The bitmap's pixels, converted through the screen DC.
StillImage pixelsOf(HBITMAP bitmap) {
  BITMAP info{};
  if (GetObjectW(bitmap, sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0) return {};

  ScopedWindowDC screen(nullptr);  // the whole screen
  if (!screen) return {};
  ScopedPalette ownPalette;
  ScopedPaletteSelect palette(screen.get(), conversionPalette(screen.get(), ownPalette));

  BITMAPINFO header = topDownDibInfo(info.bmWidth, info.bmHeight);
  StillImage image{{info.bmWidth, info.bmHeight},
                   std::vector<Pixel>(static_cast<std::size_t>(info.bmWidth) * static_cast<std::size_t>(info.bmHeight))};
  const int rows = GetDIBits(screen.get(), bitmap, 0, info.bmHeight, image.pixels.data(), &header, DIB_RGB_COLORS);
  if (rows <= 0) return {};
  // The fourth byte of a 32-bit DIB pixel is no colour.
  for (Pixel& p : image.pixels) p = withoutAlpha(p);
  return image;
}

}  // namespace

StillImage captureWindowPixels(HWND window) {
  if (!IsWindow(window)) return {};
  ScopedWindowDC windowDC(window, ScopedWindowDC::Area::Window);
  if (!windowDC) return {};
  RECT rect{};
  if (!GetWindowRect(window, &rect)) return {};
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // A bitmap of no pixels would come back as the 1 x 1 stock bitmap.
  if (width <= 0 || height <= 0) return {};

  ScopedMemoryDC memoryDC(windowDC.get());
  if (!memoryDC) return {};
  ScopedBitmap bitmap(CreateCompatibleBitmap(windowDC.get(), width, height));
  if (!bitmap) return {};
  {
    ScopedSelect select(memoryDC.get(), bitmap.get());
    BitBlt(memoryDC.get(), 0, 0, width, height, windowDC.get(), 0, 0, SRCCOPY);
  }
  return pixelsOf(bitmap.get());
}

ByteBuffer captureWindowImage(HWND window) {
  return encodeBmp(captureWindowPixels(window)).value_or(ByteBuffer{});
}

}  // namespace moxilo
