#pragma once
// The Windows-side test driver's core: runs moxilo.exe from a fresh folder,
// finds its windows, sends input the way a user's would arrive (posted to the
// program's message loop), reads texts, pixels and the exit code. Every wait
// polls a condition with a timeout; nothing sleeps a fixed time.
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/control_ids.h"

namespace e2e {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The program's control ids, by role (app/control_ids.h).
namespace main_window = moxilo::main_window;
namespace about_window = moxilo::about_window;

// The folder of the running driver, where moxilo.exe and the test DLLs are built.
fs::path buildFolder();

// A new empty folder below `parent`, or below the temporary folder.
fs::path freshFolder(const fs::path& parent = {});
// Removes `folder` with everything in it, hidden and read-only files too.
void removeFolder(const fs::path& folder);

// Polls `condition` every 10 ms until it holds (true) or `timeout` passes (false).
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s);

// One run of the program, copied into a fresh temporary folder so that every run
// starts with a clean RunDirectory.
class Moxilo {
 public:
  struct Options {
    // Runs after moxilo.exe is copied into the folder and before it starts.
    std::function<void(const fs::path& folder)> prepare;
    // Waits until MainWindow is visible (off for runs that end in a fatal error).
    bool waitForMainWindow = true;
    // A path below the fresh folder to run the program from instead, made
    // first.
    std::wstring subfolder;
    // The program file copied and started, from the build folder.
    std::wstring program = L"moxilo.exe";
    // Makes the run's folder below this folder instead of the temporary folder.
    fs::path parent;
    // Starts the program through this other view of `parent` (the same folder
    // mounted read-only); folder() stays the view that `prepare` writes through.
    fs::path parentSeenAs;
    // Runs the program from this folder, which the caller made and removes,
    // instead of a fresh one; moxilo.exe is copied there unless it is there
    // already. Programs started in it share one RunDirectory.
    fs::path sharedFolder;
    // Puts this folder first on the program's PATH; the rest of its
    // environment is the driver's.
    fs::path folderOnPath;
  };

  Moxilo();
  explicit Moxilo(Options options);
  ~Moxilo();  // ends the process if it still runs and removes the folder
  Moxilo(const Moxilo&) = delete;
  Moxilo& operator=(const Moxilo&) = delete;

  const fs::path& folder() const { return folder_; }
  // The folder the program runs from: folder(), or its other view.
  const fs::path& runFolder() const { return runFolder_; }
  DWORD pid() const { return process_.dwProcessId; }
  DWORD threadId() const { return process_.dwThreadId; }
  HWND mainWindow() const { return main_; }
  HWND control(int id) const;  // a control of MainWindow, found by id among all descendants

  // Waits until MainWindow is visible (true), or the program shows a message
  // box, ends or takes longer than `timeout` (false).
  bool awaitMainWindow(std::chrono::milliseconds timeout = 10s);
  bool running() const;
  // Waits for the process to end and gives its exit code (all 32 bits).
  std::optional<DWORD> waitForExit(std::chrono::milliseconds timeout = 10s) const;
  // Returns once the program's UI thread has handled what was posted before.
  void waitIdle() const;

  // Visible top-level windows of the program, in z-order.
  std::vector<HWND> visibleTopLevels() const;
  // Waits for a visible top-level window of the program whose owner is `owner`
  // (nullptr: no owner) and whose class is `className`; nullptr on timeout.
  HWND waitForWindow(HWND owner, const std::wstring& className,
                     std::chrono::milliseconds timeout = 10s) const;
  // The visible message box of the program with no owner, if any.
  HWND messageBox() const;
  // The focused window of the program's UI thread.
  HWND focus() const;

 private:
  fs::path folder_;
  bool ownsFolder_;
  fs::path runFolder_;
  PROCESS_INFORMATION process_{};
  HWND main_ = nullptr;
};

std::string utf8(const std::wstring& text);
std::wstring wide(const std::string& utf8Text);
// The GBK (code page 936) bytes of a UTF-8 text: what the program's narrow texts hold.
std::string gbk(const std::string& utf8Text);
std::string textOf(HWND window);      // the window text as UTF-8
std::string ansiTextOf(HWND window);  // the window text in the ANSI code page (GBK bytes)
// The ANSI code page of a Chinese system, GBK; the tests also run under others.
inline constexpr UINT kChineseCodePage = 936;
std::wstring classOf(HWND window);
RECT windowRect(HWND window);  // on the screen
RECT rectInParent(HWND window);  // in the parent's client coordinates
bool sameRect(const RECT& a, const RECT& b);
std::string describe(const RECT& r);

// A click as the button's own message loop sees it (BM_CLICK, posted).
void click(HWND button);
// Key presses posted to `target` through the program's message loop. With alt
// the key comes as WM_SYSKEYDOWN with the context bit set.
void postKey(HWND target, UINT vk, bool alt = false);
// Real keyboard input through SendInput, after bringing `window` to the front;
// modifiers are pressed around the key (VK_SHIFT, VK_CONTROL, VK_MENU).
void sendKey(HWND window, UINT vk, std::initializer_list<UINT> modifiers = {});
// Pointer input as a mouse gives it: a move to `p` (absolute, to the middle of
// that pixel) and the button change `buttons` (0, MOUSEEVENTF_LEFTDOWN or
// MOUSEEVENTF_LEFTUP) in one event, so the press lands where the pointer is.
// Returns once the pointer is there.
void pointerInput(POINT p, DWORD buttons);
void moveMouse(POINT p);
// One turn of the wheel where the pointer is: `delta` units, 120 a notch,
// positive away from the user.
void wheelInput(int delta);
// The message box's text (static id 0xFFFF) as UTF-8.
std::string messageBoxText(HWND box);
// Presses a dialog button by id (posted WM_COMMAND).
void pressButton(HWND dialog, int id);

// Screen pixels (0x00RRGGBB, rows top-down) of a screen rectangle, read through
// the screen DC. Wait for the program to be idle before reading.
std::vector<std::uint32_t> screenPixels(const RECT& screenRect);
// A window reaches the screen some time after the program has handled its
// messages: waits until the control's middle shows neither the desktop (the
// corner of the screen, which no window of the program covers) nor the black
// of a fresh window surface.
bool waitUntilPainted(HWND control);
// Saves a screen rectangle (default: the whole desktop) as a PNG file.
bool saveScreenshot(const fs::path& file, std::optional<RECT> screenRect = std::nullopt);

// Writes a whole file; reads a whole file (empty when missing).
void writeFile(const fs::path& file, const std::string& bytes);
std::string readFile(const fs::path& file);
// Makes an existing `file` `size` bytes long; what lies beyond its content
// is never written, so even a huge file costs no disk. False when it cannot.
bool extendFile(const fs::path& file, std::uint64_t size);

}  // namespace e2e
