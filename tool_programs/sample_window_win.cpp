/*
 * Builds a fixed-size frame window with a table of child controls, a self-painted picture and a
 * round emblem, so a skin can be applied to it and its painting looked at or timed.
 * registerClasses registers the frame, label, picture and emblem classes once per process.
 * createSampleWindow then creates the frame without WS_VISIBLE, creates each table row as a child
 * in table order, and puts the picture inside the last control created, with the emblem inside the
 * picture. Labels, picture and emblem paint themselves; the frame only handles WM_CLOSE. The
 * caller's thread must pump messages for any of it to paint.
 */
#include "tool_programs/sample_window_win.h"

namespace moxilo::skinsample {
namespace {

// One child to create: its window class, text, extra styles, and its rectangle in the frame's
// client coordinates.
struct ControlRow {
  const wchar_t* cls;
  const wchar_t* text;
  DWORD style;
  int left, top, width, height;
};

// Design order: an earlier control lies above a later one.
const ControlRow kControls[] = {
    {L"SampleLabel", L"  软件交流群:123456789", WS_BORDER, 208, 168, 208, 24},
    {L"SampleLabel", L"全部软件:http://moxilo.example/", WS_BORDER, 0, 168, 208, 24},
    {L"Button", L"联\r\n\r\n系\r\n\r\n作\r\n\r\n者", BS_PUSHBUTTON | BS_MULTILINE | WS_TABSTOP, 312, 8, 80, 152},
    {L"Button", L"下边点", BS_PUSHBUTTON | WS_TABSTOP, 248, 136, 56, 24},
    {L"Button", L"上边点", BS_PUSHBUTTON | WS_TABSTOP, 176, 136, 56, 24},
    {L"Button", L"左边点", BS_PUSHBUTTON | WS_TABSTOP, 176, 104, 56, 24},
    {L"Button", L"右边点", BS_PUSHBUTTON | WS_TABSTOP, 248, 104, 56, 24},
    {L"Button", L"保存(&V)", BS_PUSHBUTTON | WS_TABSTOP, 176, 56, 128, 32},
    {L"Button", L"打开(&D)", BS_PUSHBUTTON | WS_TABSTOP, 176, 8, 128, 32},
    {L"Button", L"头像区", BS_GROUPBOX, 8, 8, 152, 152},
};

// The executable's own module; class registration and every CreateWindowExW here use the same
// handle, so the classes are found at creation.
HINSTANCE instance() { return GetModuleHandleW(nullptr); }

// The labels draw themselves, as the program's do: face colour and one line.
LRESULT CALLBACK labelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Every message but WM_PAINT, background erasing with the class brush included, goes to the
  // default procedure.
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  // The previous font is kept and selected back before EndPaint, so the DC is released as it was
  // received.
  HGDIOBJ font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  wchar_t text[128];
  // Text past 127 characters is cut off; the table's label texts are shorter.
  GetWindowTextW(window, text, 128);
  DrawTextW(dc, text, -1, &client, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOCLIP);
  SelectObject(dc, font);
  EndPaint(window, &paint);
  return 0;
}

// A stand-in picture: a sky-to-sea gradient with a sun.
LRESULT CALLBACK pictureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Claiming the erase stops a background being painted under the gradient, whose rows cover the
  // whole client area anyway.
  if (message == WM_ERASEBKGND) return 1;
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  for (int y = 0; y < client.bottom; ++y) {
    RECT row{0, y, client.right, y + 1};
    // t runs from 0 on the top row towards 255 on the bottom one; with a 130-pixel client, row 65
    // gives t = 127 and the colour (187, 148, 183). The guard only matters for a zero height,
    // where the loop does not run.
    const int t = y * 255 / (client.bottom ? client.bottom : 1);
    // One brush per row, deleted right after its fill, so repeated paints do not pile up GDI
    // objects.
    HBRUSH brush = CreateSolidBrush(RGB(250 - t / 2, 190 - t / 3, 120 + t / 2));
    FillRect(dc, &row, brush);
    DeleteObject(brush);
  }
  HBRUSH sun = CreateSolidBrush(RGB(255, 236, 160));
  HGDIOBJ old = SelectObject(dc, sun);
  // The null pen drops the outline, leaving only the brush fill; both old objects go back in
  // before the brush is deleted, as a selected brush must not be.
  HGDIOBJ pen = SelectObject(dc, GetStockObject(NULL_PEN));
  Ellipse(dc, 24, 20, 74, 70);
  SelectObject(dc, pen);
  SelectObject(dc, old);
  DeleteObject(sun);
  EndPaint(window, &paint);
  return 0;
}

// A stand-in badge: a round emblem cut out by a window region.
LRESULT CALLBACK badgeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Fills the whole client rectangle; the elliptic window region set at creation is what leaves
  // the emblem round.
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  HBRUSH fill = CreateSolidBrush(RGB(200, 40, 60));
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, fill);
  DeleteObject(fill);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  DrawTextW(dc, L"V", 1, &client, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  EndPaint(window, &paint);
  return 0;
}

LRESULT CALLBACK topLevelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // No quit message is posted, so closing the frame does not end the caller's message loop.
  if (message == WM_CLOSE) {
    DestroyWindow(window);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

bool registerClasses() {
  // The function-local static runs the registration once; later calls return the first result
  // instead of registering an existing class again.
  static const bool done = [] {
    const struct {
      const wchar_t* name;
      WNDPROC proc;
      int brush;
    } classes[] = {{L"SampleWindow", topLevelProc, COLOR_BTNFACE + 1},
                   {L"SampleLabel", labelProc, COLOR_BTNFACE + 1},
                   {L"SamplePicture", pictureProc, 0},
                   {L"SampleBadge", badgeProc, 0}};
    for (const auto& c : classes) {
      WNDCLASSEXW cls{};
      cls.cbSize = sizeof cls;
      cls.lpfnWndProc = c.proc;
      cls.hInstance = instance();
      cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
      // A class brush is a system colour index plus one; zero leaves the picture and emblem
      // classes with no background brush.
      cls.hbrBackground = c.brush ? reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(c.brush)) : nullptr;
      cls.lpszClassName = c.name;
      if (!RegisterClassExW(&cls)) return false;
    }
    return true;
  }();
  return done;
}

}  // namespace

HWND createSampleWindow(int left, int top) {
  if (!registerClasses()) return nullptr;
  HWND window = CreateWindowExW(0, L"SampleWindow", L"Moxilo     by：Tavren QQ:10000001",
                                WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, left, top, kSampleWidth, kSampleHeight,
                                nullptr, nullptr, instance(), nullptr);
  if (!window) return nullptr;
  HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  HFONT gui = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  // Created once and shared by every sample window for the rest of the process.
  static HFONT tall = CreateFontW(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, PROOF_QUALITY, 0, L"宋体");
  HWND group = nullptr;
  for (const ControlRow& row : kControls) {
    HWND control = CreateWindowExW(0, row.cls, row.text, WS_CHILD | WS_VISIBLE | row.style, row.left, row.top,
                                   row.width, row.height, window, nullptr, instance(), nullptr);
    // Only the 80x152 row, the tall multi-line button, gets the 20-pixel bold font; every other
    // control gets the stock GUI font.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(row.height == 152 && row.width == 80 ? tall : gui), 0);
    // After the loop this is the last row's control, the group box, since the table lists it last;
    // reordering the table changes the picture's parent.
    group = control;
  }
  // At (8, 14) in the group box's client area, 136x130, the box size the probe's usage gives.
  HWND picture = CreateWindowExW(0, L"SamplePicture", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 8, 14, 136, 130,
                                 group, nullptr, instance(), nullptr);
  HWND badge = CreateWindowExW(0, L"SampleBadge", L"", WS_CHILD | WS_VISIBLE, 88, 90, 48, 48, picture, nullptr,
                               instance(), nullptr);
  // The region is in the emblem's own window coordinates and belongs to the system once set, so it
  // is not deleted here; no redraw is asked for because nothing is shown yet.
  SetWindowRgn(badge, CreateEllipticRgn(4, 4, 46, 44), FALSE);
  return window;
}

}  // namespace moxilo::skinsample
