#include "avatar/capture_win.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "picture/bmp_file_image.h"
#include "base/scoped_gdi_win.h"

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

// The bitmap as a BmpFileImage: converted to 24 bits through the screen DC,
// behind the file and information headers.
ByteBuffer encodeBitmap(HBITMAP bitmap) {
  BITMAP info{};
  if (GetObjectW(bitmap, sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0) return {};
  const auto sizes = bmpFileSizes(info.bmWidth, info.bmHeight);
  if (!sizes) return {};

  ScopedWindowDC screen(nullptr);  // the whole screen
  if (!screen) return {};
  ScopedPalette ownPalette;
  ScopedPaletteSelect palette(screen.get(), conversionPalette(screen.get(), ownPalette));

  BITMAPINFO header{};
  const BmpInfoHeader wanted = bmpInfoHeader(info.bmWidth, info.bmHeight, 0);
  static_assert(sizeof header.bmiHeader == kBmpInfoHeaderSize);
  std::memcpy(&header.bmiHeader, wanted.data(), wanted.size());
  // Without a bits pointer the system only completes the header.
  GetDIBits(screen.get(), bitmap, 0, info.bmHeight, nullptr, &header, DIB_RGB_COLORS);
  std::uint32_t imageSize = header.bmiHeader.biSizeImage;
  // 0 means "work it out". The rows are written for the full stride whatever
  // the header claims, so never allocate less than that.
  if (imageSize < sizes->imageSize) imageSize = sizes->imageSize;
  if (imageSize > UINT32_MAX - kBmpPixelOffset) return {};
  const std::uint32_t infoAndRows = kBmpInfoHeaderSize + imageSize;

  // GDI takes DIB bits on a DWORD boundary, which the file's pixel offset (54)
  // is not: the rows come into their own block and are then put behind the
  // headers. (Wine accepts any alignment; Windows documents DWORD alignment.)
  std::vector<std::uint32_t> rowWords((std::size_t{imageSize} + 3) / 4);
  const int rows = GetDIBits(screen.get(), bitmap, 0, info.bmHeight, rowWords.data(), &header, DIB_RGB_COLORS);
  if (rows <= 0) return {};
  ByteBuffer image(kBmpFileHeaderSize + std::size_t{infoAndRows});
  const BmpFileHeader fileHeader = bmpFileHeader(infoAndRows);
  std::memcpy(image.data(), fileHeader.data(), fileHeader.size());
  std::memcpy(image.data() + kBmpFileHeaderSize, &header.bmiHeader, kBmpInfoHeaderSize);
  std::memcpy(image.data() + kBmpPixelOffset, rowWords.data(), imageSize);
  return image;
}

}  // namespace

ByteBuffer captureWindowImage(HWND window) {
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
  return encodeBitmap(bitmap.get());
}

}  // namespace moxilo
