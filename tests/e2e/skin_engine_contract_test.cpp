// The engine's binary contract, checked in this driver's own process: the
// engine is loaded by path, its entries found by name and called on a thread
// of their own, since SkinH_AttachRes skins the windows of its calling thread.
#include <windows.h>
#include <windowsx.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using AttachRes = int(WINAPI*)(const unsigned char*, int, const char*, int, int, int);
using SetAero = int(WINAPI*)(int);

// Maps a Unix path onto Wine's Z: drive by turning slashes into backslashes, so "/a/b" becomes
// L"Z:\a\b". Each char is widened on its own, so only ASCII paths come through unchanged.
std::wstring windowsPath(std::string unixPath) {
  std::replace(unixPath.begin(), unixPath.end(), '/', '\\');
  return std::wstring(L"Z:") + std::wstring(unixPath.begin(), unixPath.end());
}

// Zero-pads the number to two digits, so 7 reads "/skin07.she". A file that cannot be opened gives
// an empty vector, which attachSkin passes on as a null pointer with count 0.
std::vector<unsigned char> readSkin(int number) {
  char name[32];
  snprintf(name, sizeof name, "/skin%02d.she", number);
  std::ifstream in(std::filesystem::path(windowsPath(std::string(MOXILO_SKINS_DIR) + name)), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// "#RRGGBB" of `key` in a skin's text, as a COLORREF.
COLORREF skinColour(int number, const std::string& key) {
  const std::vector<unsigned char> bytes = readSkin(number);
  const std::string text(bytes.begin(), bytes.end());
  // The key is matched only right after a newline, so a key on the text's very first line is not
  // found and CLR_INVALID is returned.
  const std::size_t at = text.find("\n" + key + " = #");
  if (at == std::string::npos) return CLR_INVALID;
  // `at` points at the newline, so the digits start 1 + key.size() + 4 (" = #") bytes later. For
  // "\nface = #112233" that is at + 9, and the six characters read are "112233".
  const unsigned long value = std::stoul(text.substr(at + key.size() + 5, 6), nullptr, 16);
  // A COLORREF keeps red in its low byte, so 0x112233 becomes RGB(0x11, 0x22, 0x33), which is
  // 0x00332211.
  return RGB(value >> 16 & 0xFF, value >> 8 & 0xFF, value & 0xFF);
}

// Members are initialised in declaration order, so the module is loaded before both lookups. The
// first test asserts all three are non-null before any call.
struct Engine {
  HMODULE module = LoadLibraryW(windowsPath(MOXILO_SKIN_ENGINE_DLL).c_str());
  AttachRes attach = reinterpret_cast<AttachRes>(
      reinterpret_cast<void*>(GetProcAddress(module, "SkinH_AttachRes")));
  SetAero aero = reinterpret_cast<SetAero>(reinterpret_cast<void*>(GetProcAddress(module, "SkinH_SetAero")));
  int attachSkin(const std::vector<unsigned char>& skin) const {
    // The remaining arguments are always an empty string and three zeros. An empty skin goes as a
    // null pointer with a zero count.
    return attach(skin.empty() ? nullptr : skin.data(), static_cast<int>(skin.size()), "", 0, 0, 0);
  }
};

// A function-local static, so the DLL is loaded once, on the first call from any thread, and
// shared by every later test. It is never freed.
const Engine& engine() {
  static const Engine loaded;
  return loaded;
}

// Runs `body` on a fresh thread, so that the engine's hook and subclasses stay
// off the driver's own thread.
void onOwnThread(const std::function<void()>& body) { std::thread(body).join(); }

// Dispatches only what is already queued and returns at once on an empty queue. Nothing is
// translated, so no WM_CHAR is generated.
void pumpPending() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// Lets messages run until `done` holds or two seconds pass.
bool pumpUntil(const std::function<bool()>& done) {
  // The queue is pumped before `done` is checked, so a condition that already holds returns true
  // on the first pass.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (done()) return true;
    // False only after the deadline has passed and `done` has failed once more.
    if (std::chrono::steady_clock::now() > deadline) return false;
    // Sleeps up to 20 ms, or less if any input arrives, so the loop wakes for new messages instead
    // of spinning.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

// A captioned top-level window with a push button; counts clicks and closes.
struct TestWindow {
  // Shared by every TestWindow on every thread, so tests compare before and after a step rather
  // than absolute values.
  static inline int clicks = 0;
  static inline int closeRequests = 0;
  HWND topLevel = nullptr;
  HWND button = nullptr;

  static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) ++clicks;
    // WM_CLOSE is counted and swallowed so that DefWindowProc does not destroy the window. The
    // close-box check can then go on using it.
    if (message == WM_CLOSE) {
      ++closeRequests;
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  explicit TestWindow(int left) {
    // The class is registered once per process, and every later window reuses the stored result.
    static const bool registered = [] {
      WNDCLASSW cls{};
      cls.lpfnWndProc = proc;
      cls.hInstance = GetModuleHandleW(nullptr);
      cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
      cls.lpszClassName = L"SkinContractWindow";
      return RegisterClassW(&cls) != 0;
    }();
    EXPECT_TRUE(registered);
    // Fixed 300x200 at y = 100. The tests choose left = 40, 360 and 680, so the windows span
    // 40-340, 360-660 and 680-980 and never overlap.
    topLevel = CreateWindowExW(0, L"SkinContractWindow", L"Skin contract", WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                               left, 100, 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    button = CreateWindowExW(0, L"Button", L"&Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 20, 80, 28, topLevel,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    // Creation and show messages are handled before callers read procedures or pixels.
    pumpPending();
  }
  // Destroying the top-level window also destroys its child button.
  ~TestWindow() { DestroyWindow(topLevel); }

  // A window DC has its origin at the outer corner, non-client area included, so pixel(0, y) reads
  // the left border line.
  COLORREF pixel(int x, int y) const {
    HDC dc = GetWindowDC(topLevel);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(topLevel, dc);
    return colour;
  }
};

// A changed value shows that the window was subclassed.
LONG_PTR procOf(HWND window) { return GetWindowLongPtrW(window, GWLP_WNDPROC); }

// The thread's top-level windows in z-order, without the engine's shadows.
std::vector<HWND> zOrder() {
  std::vector<HWND> order;
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    wchar_t name[64] = {};
    GetClassNameW(w, name, 64);
    // Only this thread's windows are kept, and shadows are dropped, so a newly added shadow cannot
    // break the order comparison.
    if (GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId() && std::wstring(name) != L"MoxiloSkinShadow") {
      order.push_back(w);
    }
  }
  return order;
}

// Returns the first shadow-class window owned by `owner`, or nullptr while none exists yet.
HWND shadowOf(HWND owner) {
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    wchar_t name[64] = {};
    GetClassNameW(w, name, 64);
    if (GetWindow(w, GW_OWNER) == owner && std::wstring(name) == L"MoxiloSkinShadow") return w;
  }
  return nullptr;
}

TEST(SkinEngineContract, EntriesAreFoundByNameAndRefusedSkinsChangeNothing) {
  ASSERT_NE(engine().module, nullptr);
  ASSERT_NE(engine().attach, nullptr);
  ASSERT_NE(engine().aero, nullptr);
  onOwnThread([] {
    TestWindow window(40);
    const LONG_PTR topLevelProc = procOf(window.topLevel);
    const LONG_PTR buttonProc = procOf(window.button);
    // The copies are cut to half length, have the middle byte's low bit flipped, or have the first
    // byte replaced. The size assertion first proves the file was read at all.
    std::vector<unsigned char> truncated = readSkin(13);
    ASSERT_GT(truncated.size(), 100u);
    truncated.resize(truncated.size() / 2);
    std::vector<unsigned char> flipped = readSkin(13);
    flipped[flipped.size() / 2] ^= 0x01;
    std::vector<unsigned char> foreign = readSkin(13);
    foreign[0] = 'M';
    const struct {
      const char* what;
      std::vector<unsigned char> bytes;
    } refused[] = {{"null pointer, count 0", {}}, {"cut in half", truncated}, {"one bit flipped", flipped},
                   {"wrong signature", foreign}};
    for (const auto& c : refused) {
      EXPECT_EQ(engine().attachSkin(c.bytes), 0) << c.what;
      EXPECT_EQ(procOf(window.topLevel), topLevelProc) << c.what << ": the window was subclassed";
      EXPECT_EQ(procOf(window.button), buttonProc) << c.what << ": the button was subclassed";
    }
    // A null pointer with a count must not be read either.
    EXPECT_EQ(engine().attach(nullptr, 26370, "", 0, 0, 0), 0);
    // Both windows share one class and so one procedure. An equal value means no hook subclassed
    // the new window after the refusals.
    TestWindow later(360);
    EXPECT_EQ(procOf(later.topLevel), topLevelProc) << "a window created after a refusal was skinned";
  });
}

TEST(SkinEngineContract, SkinsWindowsWithoutChangingGeometryFocusOrOrder) {
  onOwnThread([] {
    TestWindow below(40);
    TestWindow window(360);
    // Focus is set before the attach so the test can show that the attach does not move it.
    SetFocus(window.button);
    RECT outerBefore{}, clientBefore{};
    GetWindowRect(window.topLevel, &outerBefore);
    GetClientRect(window.topLevel, &clientBefore);
    const HWND foregroundBefore = GetForegroundWindow();
    const std::vector<HWND> orderBefore = zOrder();
    const LONG_PTR topLevelProc = procOf(window.topLevel);

    ASSERT_NE(engine().attachSkin(readSkin(13)), 0);
    engine().aero(1);
    HWND shadow = nullptr;
    // The lambda stores the shadow it finds, for the checks that follow.
    ASSERT_TRUE(pumpUntil([&] { return (shadow = shadowOf(window.topLevel)) && IsWindowVisible(shadow); }));
    EXPECT_EQ(GetForegroundWindow(), foregroundBefore);
    EXPECT_EQ(GetFocus(), window.button);
    EXPECT_EQ(zOrder(), orderBefore);

    RECT outerAfter{}, clientAfter{};
    GetWindowRect(window.topLevel, &outerAfter);
    GetClientRect(window.topLevel, &clientAfter);
    EXPECT_TRUE(EqualRect(&outerBefore, &outerAfter));
    EXPECT_TRUE(EqualRect(&clientBefore, &clientAfter));
    EXPECT_TRUE(IsWindowEnabled(window.topLevel));
    EXPECT_NE(procOf(window.topLevel), topLevelProc) << "existing window not skinned";
    TestWindow later(680);
    // This window did not exist before the attach, so it is compared with the class procedure
    // directly.
    EXPECT_NE(procOf(later.topLevel), reinterpret_cast<LONG_PTR>(&TestWindow::proc)) << "later window not skinned";

    // The shadow never takes clicks or activation and never covers the window.
    const LONG_PTR shadowEx = GetWindowLongPtrW(shadow, GWL_EXSTYLE);
    EXPECT_TRUE(shadowEx & WS_EX_TRANSPARENT);
    EXPECT_TRUE(shadowEx & WS_EX_NOACTIVATE);
    EXPECT_FALSE(IsWindowEnabled(shadow));
    // The points are just inside the top-left corner, two pixels in from the exclusive
    // bottom-right, and the centre.
    for (POINT p : {POINT{outerAfter.left + 1, outerAfter.top + 1}, POINT{outerAfter.right - 2, outerAfter.bottom - 2},
                    POINT{(outerAfter.left + outerAfter.right) / 2, (outerAfter.top + outerAfter.bottom) / 2}}) {
      EXPECT_NE(WindowFromPoint(p), shadow) << p.x << "," << p.y;
    }

    // Painted in the skin: the outer border line and the client background.
    const COLORREF borderLine = window.pixel(0, (outerAfter.bottom - outerAfter.top) / 2);
    EXPECT_TRUE(borderLine == skinColour(13, "frame.active") || borderLine == skinColour(13, "frame.inactive"))
        << std::hex << borderLine;
    // Four pixels inside the client's bottom-right corner. It is mapped to screen coordinates,
    // then made relative to the outer corner, because pixel() reads the window DC.
    POINT inside{clientAfter.right - 4, clientAfter.bottom - 4};
    MapWindowPoints(window.topLevel, nullptr, &inside, 1);
    EXPECT_EQ(window.pixel(inside.x - outerAfter.left, inside.y - outerAfter.top), skinColour(13, "face"));

    // The button still clicks; the close box hit-tests and asks to close.
    const int clicks = TestWindow::clicks;
    SendMessageW(window.button, BM_CLICK, 0, 0);
    EXPECT_EQ(TestWindow::clicks, clicks + 1);
    POINT client0{0, 0};
    ClientToScreen(window.topLevel, &client0);
    // The border width is client0.x - outer.left. With outer 360..660 and client0.x = 364, x = 660
    // - 4 - 8 = 648. y is halfway between the window's top and the client's top.
    const LPARAM closePoint = MAKELPARAM(outerAfter.right - (client0.x - outerAfter.left) - 8,
                                         (outerAfter.top + client0.y) / 2);
    ASSERT_EQ(SendMessageW(window.topLevel, WM_NCHITTEST, 0, closePoint), HTCLOSE);
    const int closes = TestWindow::closeRequests;
    // The press captures the mouse, so the release comes in client coordinates.
    SendMessageW(window.topLevel, WM_NCLBUTTONDOWN, HTCLOSE, closePoint);
    EXPECT_EQ(GetCapture(), window.topLevel);
    POINT release{GET_X_LPARAM(closePoint), GET_Y_LPARAM(closePoint)};
    ScreenToClient(window.topLevel, &release);
    SendMessageW(window.topLevel, WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
    // The release must end the capture and raise exactly one close request.
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(TestWindow::closeRequests, closes + 1);
  });
}

TEST(SkinEngineContract, AnotherSkinRepaintsAndAeroOffHidesTheShadow) {
  onOwnThread([] {
    TestWindow window(40);
    ASSERT_NE(engine().attachSkin(readSkin(13)), 0);
    engine().aero(1);
    HWND shadow = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (shadow = shadowOf(window.topLevel)) && IsWindowVisible(shadow); }));
    RECT outer{};
    GetWindowRect(window.topLevel, &outer);
    // Window-relative, to match pixel(), which reads from the outer corner.
    const int midY = (outer.bottom - outer.top) / 2;
    ASSERT_NE(engine().attachSkin(readSkin(7)), 0);
    // The repaint with skin 7 may arrive later, so the left border is polled until it shows one of
    // that skin's frame colours.
    EXPECT_TRUE(pumpUntil([&] {
      const COLORREF line = window.pixel(0, midY);
      return line == skinColour(7, "frame.active") || line == skinColour(7, "frame.inactive");
    })) << std::hex << window.pixel(0, midY);
    engine().aero(0);
    // The same shadow handle is checked for visibility only. Whether it is destroyed is not
    // tested.
    EXPECT_TRUE(pumpUntil([&] { return !IsWindowVisible(shadow); }));
  });
}

}  // namespace
