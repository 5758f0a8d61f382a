// The skinned non-client area of MainWindow as a user meets it under Wine: the close box
// closes exactly where it is drawn and shows its pressed look while held, the
// caption keeps the skin's colours across deactivation, and the engine takes
// its system DLLs from the system folder only.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>

#include "base/scoped_handle_win.h"
#include "skin_test_support.h"

namespace e2e {
namespace {

// The stops of a colour or gradient key of skin 13 ("#RRGGBB #RRGGBB ..."), as 0xRRGGBB.
std::vector<std::uint32_t> skinStops(const std::string& key) {
  const std::string text = readFile(skinSource(13));
  std::vector<std::uint32_t> stops;
  const std::size_t at = text.find("\n" + key + " = ");
  if (at == std::string::npos) return stops;
  std::istringstream line(text.substr(at + key.size() + 4, text.find('\n', at + 1) - at - key.size() - 4));
  std::string stop;
  while (line >> stop) stops.push_back(static_cast<std::uint32_t>(std::stoul(stop.substr(1), nullptr, 16)));
  return stops;
}

// Whether each channel of `pixel` lies within the range the gradient's stops span.
bool withinGradient(std::uint32_t pixel, const std::vector<std::uint32_t>& stops) {
  if (stops.empty()) return false;
  for (int shift : {16, 8, 0}) {
    int low = 255, high = 0;
    for (std::uint32_t stop : stops) {
      low = std::min<int>(low, stop >> shift & 0xFF);
      high = std::max<int>(high, stop >> shift & 0xFF);
    }
    const int value = pixel >> shift & 0xFF;
    if (value < low || value > high) return false;
  }
  return true;
}

std::string hex(std::uint32_t pixel) {
  std::ostringstream out;
  out << std::hex << pixel;
  return out.str();
}

std::uint32_t screenPixel(POINT p) { return screenPixels(RECT{p.x, p.y, p.x + 1, p.y + 1})[0]; }

// The caption bar on the screen: between the borders, above the client area.
RECT captionOnScreen(HWND window) {
  const RECT outer = windowRect(window);
  POINT client{0, 0};
  ClientToScreen(window, &client);
  const LONG border = client.x - outer.left;
  return RECT{outer.left + border, outer.top + border, outer.right - border, client.y};
}

// The close box as the screen shows it: in the caption's middle row, the run of
// pixels at its right end that differ from the caption's own colour in that
// row (the caption's last pixel); its top and bottom likewise in the column
// through the middle of that run.
std::optional<RECT> drawnCloseBox(HWND window) {
  const RECT caption = captionOnScreen(window);
  const int width = caption.right - caption.left, height = caption.bottom - caption.top;
  const std::vector<std::uint32_t> pixels = screenPixels(caption);
  auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; };
  auto background = [&](int y) { return at(width - 1, y); };
  const int middle = height / 2;
  int right = width - 1;
  while (right > 0 && at(right, middle) == background(middle)) --right;
  int left = right;
  while (left > 0 && at(left - 1, middle) != background(middle)) --left;
  if (right == 0 || left == 0) return std::nullopt;
  const int column = (left + right) / 2;
  int top = 0;
  while (top < height && at(column, top) == background(top)) ++top;
  int bottom = height - 1;
  while (bottom > top && at(column, bottom) == background(bottom)) --bottom;
  if (top >= bottom) return std::nullopt;
  return RECT{caption.left + left, caption.top + top, caption.left + right + 1, caption.top + bottom + 1};
}

// A point well inside the box's left part, clear of its rounded corners and of
// the cross in its middle: where the box's face colour shows.
POINT facePoint(const RECT& box) { return POINT{box.left + 2, (box.top + box.bottom) / 2}; }

// Waits until the program's thread holds no mouse capture and runs no move
// loop (a press on the caption starts one, and it ends with the release).
bool waitForMouseFree(const Moxilo& app) {
  return waitUntil([&] {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(app.threadId(), &info) && info.hwndCapture == nullptr &&
           !(info.flags & (GUI_INMOVESIZE | GUI_INMENUMODE));
  });
}

LRESULT hitTest(HWND window, POINT screen) {
  DWORD_PTR result = HTNOWHERE;
  SendMessageTimeoutW(window, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y), SMTO_BLOCK, 5000, &result);
  return static_cast<LRESULT>(result);
}

// Brings MainWindow to the front with the pointer away from its caption, and
// waits until its close box shows on the screen in its normal look. On failure
// `seen` says what the screen showed.
std::optional<RECT> showActive(const Moxilo& app, std::string* seen = nullptr) {
  moveMouse(POINT{5, 5});
  SetForegroundWindow(app.mainWindow());
  std::optional<RECT> box;
  const bool shown = waitUntil([&] {
    app.waitIdle();
    box = drawnCloseBox(app.mainWindow());
    return GetForegroundWindow() == app.mainWindow() && box &&
           withinGradient(screenPixel(facePoint(*box)), skinStops("close.normal"));
  });
  if (seen) {
    *seen = std::string(GetForegroundWindow() == app.mainWindow() ? "active" : "inactive") +
            (box ? ", box " + describe(*box) + ", face " + hex(screenPixel(facePoint(*box))) : ", no box");
  }
  return shown ? box : std::nullopt;
}

TEST(SkinEngineNonClient, CloseBoxClosesExactlyWhereItIsDrawnAndShowsItsPress) {
  Moxilo app;
  const std::optional<RECT> found = showActive(app);
  ASSERT_TRUE(found) << "no close box on the screen";
  const RECT box = *found;
  const RECT caption = captionOnScreen(app.mainWindow());
  EXPECT_LT(caption.right - box.right, 6) << "the box lies at the caption's right end: " << describe(box);
  EXPECT_GT(box.right - box.left, 8) << describe(box);

  const LONG midX = (box.left + box.right) / 2, midY = (box.top + box.bottom) / 2;
  const struct Edge {
    const char* name;
    POINT inside, outside;
  } edges[] = {{"left", {box.left, midY}, {box.left - 1, midY}},
               {"right", {box.right - 1, midY}, {box.right, midY}},
               {"top", {midX, box.top}, {midX, box.top - 1}},
               {"bottom", {midX, box.bottom - 1}, {midX, box.bottom}}};
  const std::vector<std::uint32_t> pressed = skinStops("close.pressed");
  ASSERT_FALSE(pressed.empty());
  for (const Edge& edge : edges) {
    SCOPED_TRACE(edge.name);
    EXPECT_EQ(hitTest(app.mainWindow(), edge.inside), HTCLOSE);
    EXPECT_NE(hitTest(app.mainWindow(), edge.outside), HTCLOSE);

    // Just inside: the press shows at once and lasts while the button is held;
    // let go off the box, it is undone and nothing closes.
    pointerInput(edge.inside, MOUSEEVENTF_LEFTDOWN);
    EXPECT_TRUE(waitUntil([&] { return withinGradient(screenPixel(facePoint(box)), pressed); }))
        << "face " << hex(screenPixel(facePoint(box)));
    app.waitIdle();
    EXPECT_TRUE(withinGradient(screenPixel(facePoint(box)), pressed)) << "still held";
    pointerInput(POINT{box.left - 40, box.bottom + 60}, MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(waitForMouseFree(app));
    EXPECT_TRUE(waitUntil([&] { return !withinGradient(screenPixel(facePoint(box)), pressed); }));
    EXPECT_TRUE(app.running());

    // Just outside: a press and release there neither presses nor closes.
    std::string seen;
    ASSERT_TRUE(showActive(app, &seen)) << seen;
    pointerInput(edge.outside, MOUSEEVENTF_LEFTDOWN);
    app.waitIdle();
    EXPECT_FALSE(withinGradient(screenPixel(facePoint(box)), pressed)) << hex(screenPixel(facePoint(box)));
    pointerInput(edge.outside, MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(waitForMouseFree(app));
    app.waitIdle();
    EXPECT_TRUE(app.running());
    EXPECT_TRUE(sameRect(windowRect(app.mainWindow()), RECT{307, 272, 307 + 410, 272 + 223}))
        << "moved to " << describe(windowRect(app.mainWindow()));
    ASSERT_TRUE(showActive(app, &seen)) << seen;
  }

  // A click on the box's last pixel closes MainWindow, and so ends the program.
  pointerInput(POINT{box.right - 1, box.bottom - 1}, MOUSEEVENTF_LEFTDOWN);
  pointerInput(POINT{box.right - 1, box.bottom - 1}, MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(app.waitForExit(), std::optional<DWORD>(0));
}

TEST(SkinEngineNonClient, CaptionKeepsTheSkinColoursAcrossDeactivation) {
  Moxilo app;
  HWND main = app.mainWindow();
  const RECT outer = windowRect(main);
  const RECT caption = captionOnScreen(main);
  // The top border line, and the caption's last pixel in the row above the
  // client area's edge line (below the close box and the glass sheen of the
  // caption's upper half).
  const POINT borderLine{(outer.left + outer.right) / 2, outer.top};
  const POINT captionPoint{caption.right - 1, caption.bottom - 2};
  auto showsSkin = [&](bool active) {
    app.waitIdle();
    const std::vector<std::uint32_t> border = skinStops(active ? "frame.active" : "frame.inactive");
    return !border.empty() && screenPixel(borderLine) == border[0] &&
           withinGradient(screenPixel(captionPoint), skinStops(active ? "caption.active" : "caption.inactive"));
  };
  auto state = [&] { return hex(screenPixel(borderLine)) + " " + hex(screenPixel(captionPoint)); };
  ASSERT_TRUE(showActive(app));
  EXPECT_TRUE(showsSkin(true)) << state();

  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 0, 60, 40, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  SetForegroundWindow(other);
  ASSERT_TRUE(waitUntil([&] { return GetForegroundWindow() == other; }));
  EXPECT_TRUE(waitUntil([&] { return showsSkin(false); })) << "inactive: " << state();
  SetForegroundWindow(main);
  ASSERT_TRUE(waitUntil([&] { return GetForegroundWindow() == main; }));
  EXPECT_TRUE(waitUntil([&] { return showsSkin(true); })) << "active again: " << state();
  DestroyWindow(other);
}

// Paths of the modules loaded in process `pid`.
std::vector<fs::path> modulesOf(DWORD pid) {
  std::vector<fs::path> modules;
  moxilo::ScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, pid));
  if (!snapshot) return modules;
  MODULEENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Module32FirstW(snapshot.get(), &entry); more; more = Module32NextW(snapshot.get(), &entry)) {
    modules.emplace_back(entry.szExePath);
  }
  return modules;
}

bool sameFolder(const fs::path& a, const fs::path& b) {
  return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// A dwmapi.dll in the program's folder (any DLL will do: here a stand-in
// engine) is not what the engine loads; the system's is.
TEST(SkinEngineNonClient, SystemLibrariesComeFromTheSystemFolder) {
  Moxilo app(Moxilo::Options{[](const fs::path& folder) {
    ASSERT_TRUE(CopyFileW((buildFolder() / L"test_engine_no_aero.dll").c_str(), (folder / L"dwmapi.dll").c_str(),
                          FALSE));
  }});
  app.waitIdle();
  const std::vector<fs::path> modules = modulesOf(app.pid());
  ASSERT_FALSE(modules.empty());
  bool systemDwm = false;
  for (const fs::path& module : modules) {
    const bool dwm = CompareStringOrdinal(module.filename().c_str(), -1, L"dwmapi.dll", -1, TRUE) == CSTR_EQUAL;
    EXPECT_FALSE(dwm && sameFolder(module.parent_path(), app.folder())) << "loaded " << module.string();
    systemDwm = systemDwm || (dwm && !sameFolder(module.parent_path(), app.folder()));
  }
  EXPECT_TRUE(systemDwm) << "the engine loaded no dwmapi.dll";
}

}  // namespace
}  // namespace e2e
