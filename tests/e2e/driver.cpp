/*
 * Starts moxilo.exe from a fresh or shared folder with CreateProcessW and drives it from outside.
 * Moxilo owns the process handles and, when it made it, the folder; it finds the main window,
 * message boxes and controls by enumerating the process's visible top-level windows and their
 * descendants, and on destruction ends the process and removes an owned folder. Free functions
 * post or send input, read window texts, and copy screen pixels through a DIB section, which
 * saveScreenshot encodes as PNG with GDI+. Every wait goes through waitUntil, which polls until a
 * deadline.
 */
#include "driver.h"

#include <gdiplus.h>

#include <cstdio>
#include <cwchar>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "base/scoped_gdi_win.h"
#include "base/top_down_dib_win.h"

namespace e2e {
namespace {

// A null module gives the driver's own executable; resize drops the unused tail of the MAX_PATH
// buffer, keeping the n characters written.
std::wstring modulePath() {
  std::wstring path(MAX_PATH, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(n);
  return path;
}

// Filled by collectTopLevel during EnumWindows: the visible top-level windows of process pid, in
// enumeration order.
struct TopLevelSearch {
  DWORD pid;
  std::vector<HWND> found;
};

// Returning TRUE keeps EnumWindows going, so every matching window is collected.
BOOL CALLBACK collectTopLevel(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<TopLevelSearch*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid == search->pid && IsWindowVisible(window)) search->found.push_back(window);
  return TRUE;
}

struct ControlSearch {
  int id;
  HWND found;
};

// Returning FALSE ends EnumChildWindows at the first descendant with the id, so a later window
// with the same id is never seen.
BOOL CALLBACK findControl(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<ControlSearch*>(param);
  if (GetDlgCtrlID(window) == search->id) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// saveScreenshot declares its Bitmap after this session, so the Bitmap is destroyed before
// GdiplusShutdown runs.
class GdiplusSession {
 public:
  GdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token_, &input, nullptr);
  }
  ~GdiplusSession() { Gdiplus::GdiplusShutdown(token_); }

 private:
  ULONG_PTR token_ = 0;
};

// The size call gives the encoder count and the byte total of the ImageCodecInfo array plus the
// strings it points into, which is why the buffer is sized in bytes. Returns false when there are
// no encoders or none has the MIME type image/png.
bool pngEncoder(CLSID* clsid) {
  UINT count = 0, bytes = 0;
  Gdiplus::GetImageEncodersSize(&count, &bytes);
  if (bytes == 0) return false;
  std::vector<unsigned char> buffer(bytes);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  Gdiplus::GetImageEncoders(count, bytes, codecs);
  for (UINT i = 0; i < count; ++i) {
    if (std::wstring(codecs[i].MimeType) == L"image/png") {
      *clsid = codecs[i].Clsid;
      return true;
    }
  }
  return false;
}

// The driver's environment with `folder` put first on PATH, in the form
// CreateProcessW takes: "NAME=value" strings, each closed by a NUL, and a NUL
// after the last.
std::wstring environmentWithFolderOnPath(const fs::path& folder) {
  // The semicolon separates the folder from the old value: folder D:\bin and PATH=C:\Windows give
  // PATH=D:\bin;C:\Windows.
  const std::wstring first = folder.wstring() + L";";
  std::wstring block;
  bool pathSeen = false;
  wchar_t* const strings = GetEnvironmentStringsW();
  // The block ends with an empty string, which stops the loop; each step skips one string and its
  // NUL.
  for (const wchar_t* entry = strings; *entry != L'\0'; entry += wcslen(entry) + 1) {
    std::wstring line = entry;
    // The match ignores case, and the folder goes in after the five matched characters, so a
    // variable spelled Path keeps its own spelling.
    if (_wcsnicmp(entry, L"PATH=", 5) == 0) {
      line.insert(5, first);
      pathSeen = true;
    }
    block += line;
    block += L'\0';
  }
  FreeEnvironmentStringsW(strings);
  // With no PATH variable at all, one holding only the folder and its semicolon is added.
  if (!pathSeen) block += L"PATH=" + first + L'\0';
  // This second NUL, after the last string's own NUL, ends the block.
  block += L'\0';
  return block;
}

}  // namespace

fs::path freshFolder(const fs::path& parent) {
  // The counter is shared by all calls in the driver process, and the process id keeps other
  // drivers' names apart: calls give moxilo-e2e-<pid>-1, then -2, and so on. A name that already
  // exists is skipped by trying the next number; any other failure throws.
  static int counter = 0;
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const fs::path below = parent.empty() ? fs::path(temp) : parent;
  for (;;) {
    fs::path folder = below / (L"moxilo-e2e-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                               std::to_wstring(++counter));
    if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("cannot make a temp folder");
  }
}

// Clears the attributes below `folder` (hidden, read-only) so that it can be removed.
void removeFolder(const fs::path& folder) {
  // With the error_code forms, a missing folder makes the iterator empty and remove_all reports
  // through ec rather than throwing.
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
    SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  fs::remove_all(folder, ec);
}

fs::path buildFolder() { return fs::path(modulePath()).parent_path(); }

// The condition is checked before the deadline, so even a zero timeout evaluates it once; a wait
// can run past the deadline by up to one 10 ms sleep plus one evaluation.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
}

Moxilo::Moxilo() : Moxilo(Options{}) {}

Moxilo::Moxilo(Options options)
    : folder_(options.sharedFolder.empty() ? freshFolder(options.parent) : options.sharedFolder),
      ownsFolder_(options.sharedFolder.empty()),
      runFolder_(options.parentSeenAs.empty() ? folder_ : options.parentSeenAs / folder_.filename()) {
  fs::path home = folder_;
  // Each component of subfolder is made in turn. CreateDirectoryW fails on a folder that already
  // exists, so a subfolder already present throws.
  for (const fs::path& part : fs::path(options.subfolder)) {
    home /= part;
    if (!CreateDirectoryW(home.c_str(), nullptr)) throw std::runtime_error("cannot make a folder");
  }
  // failIfExists is TRUE. In an owned folder any failure throws; in a shared folder, a moxilo.exe
  // left by an earlier run is accepted as it is.
  if (!CopyFileW((buildFolder() / options.program).c_str(), (home / L"moxilo.exe").c_str(), TRUE) &&
      (ownsFolder_ || GetLastError() != ERROR_FILE_EXISTS)) {
    throw std::runtime_error("cannot copy " + utf8(options.program));
  }
  // prepare gets folder_, the writable view, after the copy, so it can change or add files beside
  // the program.
  if (options.prepare) options.prepare(folder_);
  const fs::path runHome = options.subfolder.empty() ? runFolder_ : runFolder_ / options.subfolder;
  const fs::path exe = runHome / L"moxilo.exe";

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // The quotes keep a path with spaces as one argument.
  std::wstring commandLine = L"\"" + exe.wstring() + L"\"";
  std::wstring environment;
  // An empty block passes null, so the child inherits the driver's environment;
  // CREATE_UNICODE_ENVIRONMENT matches the wide block when one is built.
  if (!options.folderOnPath.empty()) environment = environmentWithFolderOnPath(options.folderOnPath);
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                      environment.empty() ? nullptr : environment.data(), runHome.c_str(), &startup, &process_)) {
    throw std::runtime_error("cannot start moxilo.exe");
  }
  if (!options.waitForMainWindow || awaitMainWindow()) return;
  // Whether the program was still running, and how it ended if not, tells
  // a slow start from a failed one.
  const std::optional<DWORD> code = waitForExit(0ms);
  char detail[64];
  if (code) {
    std::snprintf(detail, sizeof detail, " (the program ended with 0x%08lX)", static_cast<unsigned long>(*code));
  } else if (messageBox() != nullptr) {
    std::snprintf(detail, sizeof detail, " (the program shows a message box)");
  } else {
    std::snprintf(detail, sizeof detail, " (the program is still running)");
  }
  throw std::runtime_error(std::string("MainWindow did not appear") + detail);
}

// The process is killed with exit code 0xDEAD and waited for up to 10 s, because a running
// moxilo.exe cannot be deleted and would keep removeFolder from removing it.
Moxilo::~Moxilo() {
  if (process_.hProcess != nullptr) {
    if (running()) {
      TerminateProcess(process_.hProcess, 0xDEAD);
      WaitForSingleObject(process_.hProcess, 10000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  if (ownsFolder_) removeFolder(folder_);
}

// MainWindow is taken to be the first visible unowned top-level window whose class is not #32770,
// the dialog class that message boxes use. The wait also ends early on a message box or process
// exit. The result is whether main_ is set, so a main_ found by an earlier call also gives true.
bool Moxilo::awaitMainWindow(std::chrono::milliseconds timeout) {
  waitUntil(
      [&] {
        for (HWND window : visibleTopLevels()) {
          if (GetWindow(window, GW_OWNER) == nullptr && classOf(window) != L"#32770") {
            main_ = window;
            return true;
          }
        }
        return messageBox() != nullptr || !running();
      },
      timeout);
  return main_ != nullptr;
}

HWND Moxilo::control(int id) const {
  ControlSearch search{id, nullptr};
  EnumChildWindows(main_, findControl, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A zero wait that times out means the process object is unsignalled, so the process is alive; any
// other result, including a failed wait, reads as not running.
bool Moxilo::running() const {
  return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

// Both a timeout and a failed wait give nullopt. The code is the full DWORD, for example
// 0xC0000005 for a crash.
std::optional<DWORD> Moxilo::waitForExit(std::chrono::milliseconds timeout) const {
  if (WaitForSingleObject(process_.hProcess, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
    return std::nullopt;
  }
  DWORD code = 0;
  GetExitCodeProcess(process_.hProcess, &code);
  return code;
}

// WM_NULL does nothing; the call returns once the UI thread has handled it, or after 10 s. It is
// skipped when no main window is known or that window is gone.
void Moxilo::waitIdle() const {
  DWORD_PTR result = 0;
  if (main_ != nullptr && IsWindow(main_)) {
    SendMessageTimeoutW(main_, WM_NULL, 0, 0, SMTO_BLOCK, 10000, &result);
  }
}

std::vector<HWND> Moxilo::visibleTopLevels() const {
  TopLevelSearch search{pid(), {}};
  EnumWindows(collectTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND Moxilo::waitForWindow(HWND owner, const std::wstring& className,
                           std::chrono::milliseconds timeout) const {
  HWND found = nullptr;
  waitUntil(
      [&] {
        for (HWND window : visibleTopLevels()) {
          if (GetWindow(window, GW_OWNER) == owner && classOf(window) == className) {
            found = window;
            return true;
          }
        }
        return false;
      },
      timeout);
  return found;
}

// Any unowned #32770 window matches, so this finds an unowned dialog as well as a message box.
HWND Moxilo::messageBox() const {
  for (HWND window : visibleTopLevels()) {
    if (GetWindow(window, GW_OWNER) == nullptr && classOf(window) == L"#32770") return window;
  }
  return nullptr;
}

// Reads the focus of the thread that CreateProcessW started; windows of other threads in the
// program are not seen. Gives nullptr when the query fails.
HWND Moxilo::focus() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(threadId(), &info)) return nullptr;
  return info.hwndFocus;
}

std::string utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

std::wstring wide(const std::string& utf8Text) {
  if (utf8Text.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8Text.data(),
                                    static_cast<int>(utf8Text.size()), nullptr, 0);
  std::wstring out(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8Text.data(), static_cast<int>(utf8Text.size()),
                      out.data(), n);
  return out;
}

// Converts to code page 936 whatever the system's ANSI code page is: a CJK character that takes
// three UTF-8 bytes becomes two GBK bytes.
std::string gbk(const std::string& utf8Text) {
  const std::wstring w = wide(utf8Text);
  if (w.empty()) return {};
  const int n = WideCharToMultiByte(936, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(936, 0, w.data(), static_cast<int>(w.size()), out.data(), n, nullptr,
                      nullptr);
  return out;
}

// The 5 s timeouts keep a hung program from hanging the driver, and a failed length query gives an
// empty string. The buffer has room for the terminator WM_GETTEXT writes, and copied excludes it.
std::string textOf(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_BLOCK, 5000, &length)) return {};
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                      SMTO_BLOCK, 5000, &copied);
  text.resize(copied);
  return utf8(text);
}

std::string ansiTextOf(HWND window) {
  const int length = GetWindowTextLengthA(window);
  std::string text(length + 1, '\0');
  // copied excludes the terminator, so resize keeps just the text.
  const int copied = GetWindowTextA(window, text.data(), length + 1);
  text.resize(copied);
  return text;
}

std::wstring classOf(HWND window) {
  wchar_t name[256];
  // A failed call returns 0, which gives an empty name.
  const int n = GetClassNameW(window, name, 256);
  return std::wstring(name, n > 0 ? n : 0);
}

RECT windowRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

RECT rectInParent(HWND window) {
  RECT r = windowRect(window);
  // Treats the RECT as two POINTs and converts both from screen coordinates to the parent's client
  // coordinates.
  MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

bool sameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string describe(const RECT& r) {
  std::ostringstream out;
  // For example, {10, 20, 110, 70} gives "10,20 100x50".
  out << r.left << "," << r.top << " " << (r.right - r.left) << "x" << (r.bottom - r.top);
  return out.str();
}

// Posted, not sent, so the driver does not block while the click runs, for example in a modal
// dialog it opens.
void click(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

void postKey(HWND target, UINT vk, bool alt) {
  const UINT scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
  // Bits 0 to 15 hold the repeat count 1, bits 16 to 23 the scan code, and bit 29 the context code
  // for Alt. The key-up message adds the previous-state bit 30 and the transition bit 31.
  const LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16) | (alt ? (1L << 29) : 0);
  const LPARAM up = down | (1L << 30) | (1L << 31);
  PostMessageW(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, down);
  PostMessageW(target, alt ? WM_SYSKEYUP : WM_KEYUP, vk, up);
}

void sendKey(HWND window, UINT vk, std::initializer_list<UINT> modifiers) {
  // SendInput reaches whatever has the keyboard focus, so the window is brought forward first. If
  // it has not come forward after 2 s, the keys are sent anyway.
  SetForegroundWindow(window);
  waitUntil([&] { return GetForegroundWindow() == window; }, 2s);
  std::vector<INPUT> inputs;
  auto key = [&](UINT code, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(code);
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(code, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
  };
  // Modifiers go down in the given order and come up in reverse: for 'V' with {VK_CONTROL}, the
  // events are Ctrl down, V down, V up, Ctrl up, all in one SendInput call.
  for (UINT m : modifiers) key(m, false);
  key(vk, false);
  key(vk, true);
  for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) key(*it, true);
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void pointerInput(POINT p, DWORD buttons) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Absolute coordinates span 0 to 65535 across the primary screen, and (2x+1)/(2w) aims at the
  // middle of the pixel: with width 1024 and x 100, 201*65536/2048 = 6432.
  input.mi.dx = static_cast<LONG>((2LL * p.x + 1) * 65536 / (2LL * width));
  input.mi.dy = static_cast<LONG>((2LL * p.y + 1) * 65536 / (2LL * height));
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
  SendInput(1, &input, sizeof input);
  // If the cursor does not reach p within 2 s, the function returns anyway.
  waitUntil([&] {
    POINT now{};
    GetCursorPos(&now);
    return now.x == p.x && now.y == p.y;
  }, 2s);
}

void moveMouse(POINT p) { pointerInput(p, 0); }

void wheelInput(int delta) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  // The signed delta travels in the DWORD mouseData. No MOUSEEVENTF_MOVE is set, so the cursor
  // stays where it is.
  input.mi.mouseData = static_cast<DWORD>(delta);
  input.mi.dwFlags = MOUSEEVENTF_WHEEL;
  SendInput(1, &input, sizeof input);
}

std::string messageBoxText(HWND box) {
  HWND text = GetDlgItem(box, 0xFFFF);
  return text != nullptr ? textOf(text) : std::string();
}

void pressButton(HWND dialog, int id) {
  // The high word carries BN_CLICKED and lParam is 0, so the dialog sees the command as if it came
  // from the button with that id.
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

std::vector<std::uint32_t> screenPixels(const RECT& r) {
  const int width = r.right - r.left, height = r.bottom - r.top;
  // Row-major and top-down: the pixel at (x, y) is pixels[y * width + x]. If the DIB section
  // cannot be made, the vector stays all zeros.
  std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
  moxilo::ScopedWindowDC screen(nullptr);
  moxilo::ScopedMemoryDC memory(screen.get());
  const BITMAPINFO info = moxilo::topDownDibInfo(width, height);
  void* bits = nullptr;
  moxilo::ScopedBitmap bitmap(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || bits == nullptr) return pixels;
  {
    moxilo::ScopedSelect selected(memory.get(), bitmap.get());
    BitBlt(memory.get(), 0, 0, width, height, screen.get(), r.left, r.top, SRCCOPY);
    // GdiFlush makes sure GDI has finished writing into bits before the CPU reads them. The scoped
    // select ends with this block.
    GdiFlush();
  }
  const auto* source = static_cast<const std::uint32_t*>(bits);
  // The mask drops the top byte, so colours compare as 0x00RRGGBB.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = source[i] & 0x00FFFFFF;
  return pixels;
}

bool waitUntilPainted(HWND control) {
  // The corner pixel is sampled once, before the wait, and repeated 16 times to match the 4 x 4
  // block read below (x-2 to x+1, y-2 to y+1).
  const std::vector<std::uint32_t> desktop(16, screenPixels(RECT{0, 0, 1, 1})[0]);
  const std::vector<std::uint32_t> black(16, 0);
  return waitUntil([&] {
    const RECT r = windowRect(control);
    const LONG x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    const std::vector<std::uint32_t> middle = screenPixels(RECT{x - 2, y - 2, x + 2, y + 2});
    return middle != black && middle != desktop;
  });
}

bool saveScreenshot(const fs::path& file, std::optional<RECT> screenRect) {
  // The default rectangle covers only the primary screen.
  const RECT r = screenRect.value_or(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN),
                                          GetSystemMetrics(SM_CYSCREEN)});
  const int width = r.right - r.left, height = r.bottom - r.top;
  const std::vector<std::uint32_t> pixels = screenPixels(r);
  GdiplusSession session;
  CLSID png;
  if (!pngEncoder(&png)) return false;
  // The stride width*4 and PixelFormat32bppRGB match the rows that screenPixels returns; the
  // bitmap is built over the vector's own memory.
  Gdiplus::Bitmap bitmap(width, height, width * 4, PixelFormat32bppRGB,
                         reinterpret_cast<BYTE*>(const_cast<std::uint32_t*>(pixels.data())));
  return bitmap.Save(file.c_str(), &png, nullptr) == Gdiplus::Ok;
}

void writeFile(const fs::path& file, const std::string& bytes) {
  // CREATE_ALWAYS makes a new file or cuts an existing one to zero; the call throws only when the
  // file cannot be opened.
  HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot write " + file.string());
  DWORD written = 0;
  WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(h);
}

std::string readFile(const fs::path& file) {
  // Sharing read and write lets a file that the program holds open still be read. resize keeps
  // only the bytes that were actually read.
  HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  LARGE_INTEGER size{};
  GetFileSizeEx(h, &size);
  std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  if (!bytes.empty()) ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  bytes.resize(read);
  CloseHandle(h);
  return bytes;
}

bool extendFile(const fs::path& file, std::uint64_t size) {
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(size);
  // SetEndOfFile puts the end of the file at the pointer, so a size below the current length cuts
  // the file down to it.
  const bool extended = SetFilePointerEx(handle, end, nullptr, FILE_BEGIN) && SetEndOfFile(handle);
  CloseHandle(handle);
  return extended;
}

}  // namespace e2e
