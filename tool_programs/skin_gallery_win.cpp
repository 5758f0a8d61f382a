// Renders the sample window in each of the 33 built-in skins, with the Aero
// look on, into one PNG grid:
//   skin_gallery.exe ENGINE_DLL SKINS_DIR OUT_PNG
// With a fourth argument `--states`, renders skin 13 instead in the states a
// user meets: pressed, hovered and disabled buttons, the close box under the
// pointer, an inactive caption, and a message box.
// The window is shown on the (virtual) screen and captured from it, so the
// picture is what a user sees, non-client area and shadow included.
#include <windows.h>
#include <gdiplus.h>
#include <shellapi.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tool_programs/sample_window_win.h"

namespace {

using AttachRes = int(WINAPI*)(const unsigned char*, int, const char*, int, int, int);
using SetAero = int(WINAPI*)(int);

// Skins are read by number, skin01.she to skin33.she, one cell each.
constexpr int kSkinCount = 33;
constexpr int kColumns = 5;
constexpr int kMargin = 14;  // room for the shadow around the window
constexpr int kLabelHeight = 22;
// A cell is the window plus the shadow margin on each side, with a label strip below: 410 + 28 =
// 438 wide, 223 + 28 + 22 = 273 high.
constexpr int kCellWidth = moxilo::skinsample::kSampleWidth + 2 * kMargin;
constexpr int kCellHeight = moxilo::skinsample::kSampleHeight + 2 * kMargin + kLabelHeight;

// A path that cannot be opened yields an empty vector, which the attach call then receives with
// size 0.
std::vector<unsigned char> readFile(const std::wstring& path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Lets every pending message run (paints, shadow moves) before a capture.
void settle(HWND window) {
  // Three rounds of forced repaint, message pumping, GDI flush and an 80 ms wait, so each capture
  // waits at least 240 ms.
  for (int round = 0; round < 3; ++round) {
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    GdiFlush();
    Sleep(80);  // Wine copies window surfaces to the screen a moment later
  }
}

// Returns the rest of the first line that begins with "name = " after a newline, or "?" when there
// is none; "...\nname = Blue\n" gives "Blue". A name on the very first line is not found, as it
// needs a preceding newline.
std::string skinName(const std::vector<unsigned char>& skin) {
  const std::string text(skin.begin(), skin.end());
  const std::size_t at = text.find("\nname = ");
  if (at == std::string::npos) return "?";
  return text.substr(at + 8, text.find('\n', at + 8) - at - 8);
}

// Picks the PNG encoder by MIME type from the GDI+ list, so GDI+ must be started first; false when
// no PNG encoder exists or the save fails. Both callers select their bitmap out of its DC before
// calling.
bool savePng(HBITMAP bitmap, const std::wstring& path) {
  UINT count = 0, size = 0;
  Gdiplus::GetImageEncodersSize(&count, &size);
  std::vector<unsigned char> buffer(size);
  auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  Gdiplus::GetImageEncoders(count, size, encoders);
  for (UINT i = 0; i < count; ++i) {
    if (std::wstring(encoders[i].MimeType) == L"image/png") {
      Gdiplus::Bitmap image(bitmap, nullptr);
      return image.Save(path.c_str(), &encoders[i].Clsid, nullptr) == Gdiplus::Ok;
    }
  }
  return false;
}

// One capture of the screen around `window` into the strip at `slot`.
void captureInto(HDC strip, int slot, HWND window, HDC screen, const char* label) {
  settle(window);
  // The source starts kMargin above and left of the window rectangle, so a shadow up to 14 pixels
  // wide is taken along with the window.
  RECT r{};
  GetWindowRect(window, &r);
  BitBlt(strip, slot * kCellWidth, 0, kCellWidth, kCellHeight - kLabelHeight, screen, r.left - kMargin,
         r.top - kMargin, SRCCOPY);
  // The label rectangle begins 4 pixels above the label strip, overlapping the capture's bottom
  // edge.
  RECT text{slot * kCellWidth, kCellHeight - kLabelHeight - 4, (slot + 1) * kCellWidth, kCellHeight};
  DrawTextA(strip, label, -1, &text, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
}

// Only direct Button-class children whose text matches exactly; null when none does.
HWND childWithText(HWND parent, const wchar_t* text) {
  return FindWindowExW(parent, nullptr, L"Button", text);
}

// What the timer callback needs for the message-box capture; a thread timer with no window carries
// no data of its own, hence the global pointer below.
struct MessageBoxCapture {
  HDC strip;
  HDC screen;
  int slot;
};
MessageBoxCapture* pendingBox = nullptr;

// MessageBoxW blocks renderStates but its own loop dispatches thread timer messages, so this runs
// about 300 ms after the box opens. The timer is killed first so it fires once; the visible
// dialog-class window on this thread is captured into slot 3, then IDOK is posted so MessageBoxW
// returns.
void CALLBACK captureMessageBox(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  HWND box = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND w, LPARAM found) {
        wchar_t name[16] = {};
        GetClassNameW(w, name, 16);
        // The last visible dialog found wins; returning TRUE keeps the enumeration going.
        if (std::wstring(name) == L"#32770" && IsWindowVisible(w)) *reinterpret_cast<HWND*>(found) = w;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&box));
  if (box && pendingBox) {
    captureInto(pendingBox->strip, pendingBox->slot, box, pendingBox->screen, "message box");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
}

int renderStates(AttachRes attach, SetAero aero, const std::wstring& skinsDir, const std::wstring& out) {
  // The states are shown for skin 13 only.
  const std::vector<unsigned char> skin = readFile(skinsDir + L"\\skin13.she");
  constexpr int kSlots = 4;
  HDC screen = GetDC(nullptr);
  HDC strip = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, kSlots * kCellWidth, kCellHeight);
  HGDIOBJ previous = SelectObject(strip, bitmap);
  RECT all{0, 0, kSlots * kCellWidth, kCellHeight};
  FillRect(strip, &all, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  SetBkMode(strip, TRANSPARENT);

  // The second window is shown only later, to take the foreground so the first draws its inactive
  // caption.
  HWND window = moxilo::skinsample::createSampleWindow(100, 100);
  HWND other = moxilo::skinsample::createSampleWindow(560, 420);
  // The skin is attached only after both windows exist, with its bytes and size and the other
  // arguments empty or zero.
  if (!attach(skin.data(), static_cast<int>(skin.size()), "", 0, 0, 0)) return 1;
  aero(1);
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  HWND open = childWithText(window, L"打开(&D)");
  HWND save = childWithText(window, L"保存(&V)");
  HWND left = childWithText(window, L"左边点");
  HWND right = childWithText(window, L"右边点");
  // Slot 0 shows four states at once: focus on the open button, the save button held pressed, the
  // left button disabled, and the pointer over the right button's centre.
  SetFocus(open);
  SendMessageW(save, BM_SETSTATE, TRUE, 0);
  EnableWindow(left, FALSE);
  RECT r{};
  GetWindowRect(right, &r);
  SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  captureInto(strip, 0, window, screen, "focus, pressed, hover, disabled");

  SendMessageW(save, BM_SETSTATE, FALSE, 0);
  GetWindowRect(window, &r);
  // The point 14 pixels in from the right edge and 12 below the top of the window rectangle, where
  // the caption's close box is expected.
  SetCursorPos(r.right - 14, r.top + 12);
  captureInto(strip, 1, window, screen, "close box under the pointer");

  // The pointer moves to a screen corner so no hover state remains for the inactive capture.
  SetCursorPos(5, 5);
  ShowWindow(other, SW_SHOW);
  SetForegroundWindow(other);
  captureInto(strip, 2, window, screen, "inactive");
  ShowWindow(other, SW_HIDE);
  SetForegroundWindow(window);

  // Lives on this stack only while MessageBoxW runs; pendingBox is cleared right after it returns.
  MessageBoxCapture capture{strip, screen, 3};
  pendingBox = &capture;
  SetTimer(nullptr, 0, 300, captureMessageBox);
  MessageBoxW(window, L"请打开图片", L"Moxilo", MB_ICONINFORMATION);
  pendingBox = nullptr;

  // The bitmap is selected out of the DC before GDI+ reads it.
  SelectObject(strip, previous);
  const bool saved = savePng(bitmap, out);
  DestroyWindow(other);
  DestroyWindow(window);
  DeleteObject(bitmap);
  DeleteDC(strip);
  ReleaseDC(nullptr, screen);
  return saved ? 0 : 1;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  // argv[0] is the program, so four entries normally and five with --states.
  const bool states = argc == 5 && std::wstring(argv[4]) == L"--states";
  if (argc != 4 && !states) {
    std::fprintf(stderr, "usage: skin_gallery ENGINE_DLL SKINS_DIR OUT_PNG [--states]\n");
    return 2;
  }
  HMODULE engine = LoadLibraryW(argv[1]);
  // Through void*: FARPROC's own type says nothing about the entry's arguments.
  auto attach = reinterpret_cast<AttachRes>(reinterpret_cast<void*>(GetProcAddress(engine, "SkinH_AttachRes")));
  auto aero = reinterpret_cast<SetAero>(reinterpret_cast<void*>(GetProcAddress(engine, "SkinH_SetAero")));
  if (!attach || !aero) {
    std::fprintf(stderr, "cannot load the engine\n");
    return 1;
  }
  // GDI+ is started before either path, since savePng needs it, and shut down on both.
  ULONG_PTR gdiplusToken = 0;
  Gdiplus::GdiplusStartupInput startup;
  Gdiplus::GdiplusStartup(&gdiplusToken, &startup, nullptr);

  if (states) {
    const int result = renderStates(attach, aero, argv[2], argv[3]);
    Gdiplus::GdiplusShutdown(gdiplusToken);
    LocalFree(argv);
    return result;
  }
  // Rounds up: (33 + 4) / 5 = 7 rows, the last holding 3 cells, the rest left as backdrop.
  const int rows = (kSkinCount + kColumns - 1) / kColumns;
  HDC screen = GetDC(nullptr);
  HDC canvas = CreateCompatibleDC(screen);
  HBITMAP gallery = CreateCompatibleBitmap(screen, kColumns * kCellWidth, rows * kCellHeight);
  HGDIOBJ previous = SelectObject(canvas, gallery);
  RECT all{0, 0, kColumns * kCellWidth, rows * kCellHeight};
  HBRUSH backdrop = CreateSolidBrush(RGB(208, 212, 216));
  FillRect(canvas, &all, backdrop);
  SetBkMode(canvas, TRANSPARENT);
  HGDIOBJ font = SelectObject(canvas, GetStockObject(DEFAULT_GUI_FONT));

  // The capture takes the screen under the window and its shadow; the same
  // backdrop colour is painted there first by a plain window behind it.
  const int left = 100, top = 100;
  HWND window = moxilo::skinsample::createSampleWindow(left, top);
  // Aero is switched on once; each attach then reskins the same window.
  aero(1);
  int failures = 0;
  for (int number = 1; number <= kSkinCount; ++number) {
    wchar_t name[32];
    swprintf(name, 32, L"\\skin%02d.she", number);
    const std::vector<unsigned char> skin = readFile(std::wstring(argv[2]) + name);
    // A refused skin leaves its cell as backdrop and counts as a failure; the PNG is still
    // written.
    if (!attach(skin.data(), static_cast<int>(skin.size()), "", 0, 0, 0)) {
      std::fprintf(stderr, "skin %d refused\n", number);
      ++failures;
      continue;
    }
    // Shown and brought to the front each time, so every capture has the active caption.
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    settle(window);
    // Skin 7, for example, goes to column 1 of row 1.
    const int column = (number - 1) % kColumns;
    const int row = (number - 1) / kColumns;
    // Copies from the fixed point (86, 86), from left and top rather than the window's rectangle,
    // so the window must stay where it was created.
    BitBlt(canvas, column * kCellWidth, row * kCellHeight, kCellWidth, kCellHeight - kLabelHeight, screen,
           left - kMargin, top - kMargin, SRCCOPY);
    const std::string label = std::to_string(number) + "  " + skinName(skin);
    RECT text{column * kCellWidth, row * kCellHeight + kCellHeight - kLabelHeight - 4, (column + 1) * kCellWidth,
              (row + 1) * kCellHeight};
    DrawTextA(canvas, label.c_str(), -1, &text, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
  }
  // Font and bitmap are selected back so the bitmap can be saved and the DC and bitmap deleted.
  SelectObject(canvas, font);
  SelectObject(canvas, previous);
  const bool saved = savePng(gallery, argv[3]);
  DestroyWindow(window);
  DeleteObject(gallery);
  DeleteObject(backdrop);
  DeleteDC(canvas);
  ReleaseDC(nullptr, screen);
  Gdiplus::GdiplusShutdown(gdiplusToken);
  LocalFree(argv);
  if (!saved) std::fprintf(stderr, "cannot write the PNG\n");
  // Exit 0 needs every skin attached and the PNG saved.
  return failures == 0 && saved ? 0 : 1;
}
