/*
 * Drives the system file dialogs that the program opens and reads back what the program shows.
 * Dialogs are found as #32770 windows owned by the main window, and their name field and type
 * combo by control id. confirm, cancel, openThrough and saveThrough press a button, then wait
 * until the dialog is hidden or destroyed and the program is idle, so the next step sees the
 * result. Screen readings of the picture box, a BMP reader and per-channel colour comparison let
 * tests check a saved file against the screen.
 */
#include "dialog_helpers.h"

#include <commdlg.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/ppm_file.h"

namespace e2e {
namespace {

constexpr int kFileNameCombo = 0x47C;  // cmb13
constexpr int kFileTypeCombo = 0x470;  // cmb1

// This is the EnumThreadWindows callback. It stores the first visible dialog-class window through
// `found` and returns FALSE to stop the enumeration.
BOOL CALLBACK findVisibleDialog(HWND window, LPARAM found) {
  if (IsWindowVisible(window) && classOf(window) == L"#32770") {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

// The Edit that holds the typed name; the ComboBoxEx32 itself when it has none.
HWND fileNameField(HWND dialog) {
  HWND combo = GetDlgItem(dialog, kFileNameCombo);
  if (combo == nullptr) return nullptr;
  // The lookup walks ComboBoxEx32, then ComboBox, then Edit, and falls back to the outer combo
  // when either inner level is missing.
  HWND inner = FindWindowExW(combo, nullptr, L"ComboBox", nullptr);
  HWND edit = inner ? FindWindowExW(inner, nullptr, L"Edit", nullptr) : nullptr;
  return edit ? edit : combo;
}

}  // namespace

fs::path openSaveFixture(const std::string& name) {
  // The build path uses forward slashes. They are turned into backslashes and Z: is put in front,
  // so "/src/fx" becomes "Z:\src\fx\name".
  std::string path = MOXILO_OPEN_SAVE_FIXTURES;
  std::replace(path.begin(), path.end(), '/', '\\');
  return fs::path(wide("Z:" + path + "\\" + name));
}

fs::path placeFixture(const Moxilo& app, const std::string& name, const std::string& as) {
  const fs::path to = app.folder() / wide(as);
  // Passing FALSE for fail-if-exists means an earlier copy under the same name is replaced. Any
  // failure throws instead of leaving the test on a missing file.
  if (!CopyFileW(openSaveFixture(name).c_str(), to.c_str(), FALSE)) {
    throw std::runtime_error("cannot copy fixture " + name);
  }
  return to;
}

fs::path makeUnicodeFolder(const Moxilo& app) {
  const fs::path folder = app.folder() / wide(kUnicodeFolder);
  // create_directories does not fail when the folder already exists, so repeated calls succeed.
  fs::create_directories(folder);
  return folder;
}

HWND waitForFileDialog(const Moxilo& app) { return app.waitForWindow(app.mainWindow(), L"#32770"); }

HWND showOpenDialog(const Moxilo& app) {
  click(app.control(main_window::open));
  return waitForFileDialog(app);
}

HWND showSaveDialog(const Moxilo& app) {
  click(app.control(main_window::save));
  return waitForFileDialog(app);
}

bool waitGone(HWND window, std::chrono::milliseconds timeout) {
  // Either a destroyed or a hidden window ends the wait.
  return waitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, timeout);
}

std::string fileNameOf(HWND dialog) { return textOf(fileNameField(dialog)); }

void setFileName(HWND dialog, const fs::path& path) {
  const std::wstring text = path.wstring();
  DWORD_PTR result = 0;
  // The send uses SMTO_BLOCK with a 5 s limit so a hung dialog cannot hold the test; its result is
  // ignored.
  SendMessageTimeoutW(fileNameField(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                      SMTO_BLOCK, 5000, &result);
}

std::string selectedFileType(HWND dialog) {
  HWND combo = GetDlgItem(dialog, kFileTypeCombo);
  DWORD_PTR index = 0;
  // No combo, a timed-out send or no selection (CB_ERR) all give an empty string.
  if (!combo || !SendMessageTimeoutW(combo, CB_GETCURSEL, 0, 0, SMTO_BLOCK, 5000, &index)) return {};
  if (static_cast<LRESULT>(index) == CB_ERR) return {};
  DWORD_PTR length = 0;
  SendMessageTimeoutW(combo, CB_GETLBTEXTLEN, index, 0, SMTO_BLOCK, 5000, &length);
  // One extra wchar leaves room for the terminator. The resize then cuts to the copied length, or
  // to empty when CB_ERR (negative) came back.
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()), SMTO_BLOCK, 5000,
                      &copied);
  text.resize(static_cast<LRESULT>(copied) > 0 ? copied : 0);
  return utf8(text);
}

std::string systemOpenDialogTitle() {
  // GetOpenFileNameW blocks until the dialog closes, so it runs on its own thread. That thread
  // publishes its id through the atomic so this thread can enumerate its windows.
  std::atomic<DWORD> thread{0};
  std::thread shower([&thread] {
    thread = GetCurrentThreadId();
    wchar_t file[MAX_PATH] = L"";
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFile = file;
    dialog.nMaxFile = MAX_PATH;
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
    GetOpenFileNameW(&dialog);
  });
  HWND found = nullptr;
  waitUntil([&] {
    if (thread == 0) return false;
    EnumThreadWindows(thread, findVisibleDialog, reinterpret_cast<LPARAM>(&found));
    return found != nullptr;
  });
  const std::string title = found ? textOf(found) : std::string();
  // Cancel makes GetOpenFileNameW return, so the join can finish.
  if (found) pressButton(found, IDCANCEL);
  shower.join();
  return title;
}

HWND waitForOwnedBox(const Moxilo& app, HWND owner, std::chrono::milliseconds timeout) {
  return app.waitForWindow(owner, L"#32770", timeout);
}

void confirm(const Moxilo& app, HWND dialog) {
  // The press is followed by both waits, so callers observe the program only after it has handled
  // the answer.
  pressButton(dialog, IDOK);
  waitGone(dialog);
  app.waitIdle();
}

void cancel(const Moxilo& app, HWND dialog) {
  pressButton(dialog, IDCANCEL);
  waitGone(dialog);
  app.waitIdle();
}

void openThrough(const Moxilo& app, const fs::path& file) {
  HWND dialog = showOpenDialog(app);
  if (!dialog) throw std::runtime_error("no open dialog");
  setFileName(dialog, file);
  confirm(app, dialog);
}

void saveThrough(const Moxilo& app, const fs::path& file) {
  HWND dialog = showSaveDialog(app);
  if (!dialog) throw std::runtime_error("no save dialog");
  setFileName(dialog, file);
  // IDOK is pressed directly rather than through confirm, because a replace question owned by the
  // dialog may keep the dialog open.
  pressButton(dialog, IDOK);
  HWND question = nullptr;
  waitUntil([&] {
    // With 0ms there is a single look per poll. The loop ends on the first question or once the
    // dialog is gone, so a new file costs no wait for a question.
    question = app.waitForWindow(dialog, L"#32770", 0ms);
    return question != nullptr || !IsWindow(dialog) || !IsWindowVisible(dialog);
  });
  if (question) pressButton(question, IDYES);
  waitGone(dialog);
  app.waitIdle();
}

ShownBox answerMessageBox(const Moxilo& app, std::chrono::milliseconds timeout) {
  HWND box = nullptr;
  // The assignment inside the lambda keeps the found handle; an empty ShownBox comes back when
  // none appears in time.
  if (!waitUntil([&] { return (box = app.messageBox()) != nullptr; }, timeout)) return {};
  // Text and caption are read before OK, because pressing OK destroys the box.
  ShownBox shown{messageBoxText(box), textOf(box)};
  pressButton(box, IDOK);
  waitGone(box);
  app.waitIdle();
  return shown;
}

std::string notSavedText(const fs::path& file, const std::string& reason) {
  std::string text = utf8Text(u8"头像没有保存：\r\n") + utf8(file.wstring());
  if (!reason.empty()) text += "\r\n" + reason;
  return text;
}

Pixels boxOnScreen(const Moxilo& app) {
  app.waitIdle();
  const RECT r = windowRect(app.control(main_window::pictureBox));
  return Pixels{r.right - r.left, r.bottom - r.top, screenPixels(r)};
}

RECT badgeInBox(const Moxilo& app) { return rectInParent(app.control(main_window::badge)); }

bool waitForBox(const Moxilo& app, const std::function<bool(const Pixels&)>& condition, Pixels& last,
                std::chrono::milliseconds timeout) {
  return waitUntil(
      [&] {
        // Each poll keeps its reading in `last`, so after a timeout the caller can report what the
        // box showed.
        last = boxOnScreen(app);
        return condition(last);
      },
      timeout);
}

std::uint32_t le32(const std::string& b, size_t at) {
  // Four bytes are read little-endian. The top byte is widened to uint32 before the shift by 24 so
  // it cannot overflow int. The caller must keep at+3 inside the string.
  return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
         static_cast<std::uint8_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

std::uint16_t le16(const std::string& b, size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}

Pixels bmpPixels(const std::string& bytes) {
  // 54 bytes are the 14-byte file header plus the 40-byte info header, the most this reader
  // indexes before the pixels.
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return {};
  const int width = static_cast<int>(le32(bytes, 18));
  const int height = static_cast<int>(le32(bytes, 22));
  const int bits = le16(bytes, 28);
  // Only uncompressed (field at 30 is 0) 24- or 32-bit pictures of 1..4096 pixels per side are
  // read; a negative height, meaning top-down rows, is refused.
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096 || (bits != 24 && bits != 32) ||
      le32(bytes, 30) != 0) {
    return {};
  }
  // Rows are padded to a multiple of 4 bytes: a 3-pixel 24-bit row has 9 bytes of data and takes
  // 12 in the file.
  const size_t stride = ((static_cast<size_t>(bits) * width + 31) / 32) * 4;
  const size_t offset = le32(bytes, 10);
  // A file too short for all rows gives an empty picture rather than a read past its end.
  if (offset + stride * height > bytes.size()) return {};
  Pixels pixels{width, height, std::vector<std::uint32_t>(static_cast<size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    // Rows are stored bottom-up, so picture row y comes from file row height-1-y.
    const size_t row = offset + stride * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const size_t at = row + static_cast<size_t>(x) * (bits / 8);
      // Bytes are in B, G, R order; for 32 bits the fourth byte is skipped.
      pixels.data[static_cast<size_t>(y) * width + x] = static_cast<std::uint8_t>(bytes[at + 2]) << 16 |
                                                        static_cast<std::uint8_t>(bytes[at + 1]) << 8 |
                                                        static_cast<std::uint8_t>(bytes[at]);
    }
  }
  return pixels;
}

bool closeTo(std::uint32_t a, std::uint32_t b, int tolerance) {
  // Blue, green and red are compared separately and the top byte is ignored. 0x2080C0 and 0x2182C1
  // are within 2, while 0x2080C0 and 0x2080C3 are not.
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance) {
      return false;
    }
  }
  return true;
}

std::string hex(std::uint32_t colour) {
  char text[16];
  // Only the low 24 bits are printed: 0x2080C0 gives #2080C0.
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(colour & 0xFFFFFF));
  return text;
}

Pixels ppmPixels(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  moxilo::test::PpmPicture ppm = moxilo::test::readPpm(in);
  return {ppm.width, ppm.height, std::move(ppm.pixels)};
}

std::string firstDifference(const Pixels& have, const Pixels& want, const RECT& badge) {
  if (have.width != want.width || have.height != want.height) return "box of another size";
  for (int y = 0; y < want.height; ++y) {
    for (int x = 0; x < want.width; ++x) {
      // Pixels inside the badge rectangle, with right and bottom exclusive, are skipped.
      if (x >= badge.left && x < badge.right && y >= badge.top && y < badge.bottom) continue;
      if (!closeTo(have.at(x, y), want.at(x, y), 1)) {
        std::ostringstream text;
        text << "pixel " << x << "," << y << " is " << hex(have.at(x, y)) << ", want " << hex(want.at(x, y));
        return text.str();
      }
    }
  }
  return {};
}

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  // The error_code overload makes a missing or unreadable folder give an empty list instead of
  // throwing.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(utf8(entry.path().filename().wstring()));
  // The names are sorted by UTF-8 byte order, so tests can compare them against a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace e2e
