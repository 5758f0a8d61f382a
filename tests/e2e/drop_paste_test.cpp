// Opening a picture without the dialog: files dragged from this driver and
// dropped on MainWindow through OLE drag and drop, and pictures pasted from
// the clipboard that the driver fills, each with the keys a user presses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "dialog_helpers.h"

// After windows.h, which dialog_helpers.h brings in.
#include <ole2.h>
#include <shlobj.h>

namespace e2e {
namespace {

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00,
                        kWhite = 0xFFFFFF;
// one-pixel.bmp's colour.
constexpr std::uint32_t kOnePixel = 0x2080C0;

// OLE on the driver's thread, for the drags.
struct OleOnThisThread {
  OleOnThisThread() { OleInitialize(nullptr); }
  ~OleOnThisThread() { OleUninitialize(); }
};

// Points of the box in each quadrant of a stretched 2 x 2 picture, away from
// the edges between them and from the Badge (88..135 x 90..137).
struct Sample {
  int x, y;
};
constexpr Sample kTopLeft{10, 10}, kTopRight{120, 10}, kBottomLeft{10, 120}, kBottomRight{75, 120};

::testing::AssertionResult showsFour(const Pixels& box, std::uint32_t topLeft, std::uint32_t topRight,
                                     std::uint32_t bottomLeft, std::uint32_t bottomRight, int tolerance = 2) {
  const std::pair<Sample, std::uint32_t> wants[] = {
      {kTopLeft, topLeft}, {kTopRight, topRight}, {kBottomLeft, bottomLeft}, {kBottomRight, bottomRight}};
  for (const auto& [at, want] : wants) {
    if (!closeTo(box.at(at.x, at.y), want, tolerance)) {
      return ::testing::AssertionFailure() << "pixel " << at.x << "," << at.y << " is " << hex(box.at(at.x, at.y))
                                           << ", want " << hex(want);
    }
  }
  return ::testing::AssertionSuccess();
}

// Waits until the box shows the four colours; names the first wrong one.
::testing::AssertionResult waitForFour(const Moxilo& app, std::uint32_t topLeft, std::uint32_t topRight,
                                       std::uint32_t bottomLeft, std::uint32_t bottomRight, int tolerance = 2) {
  Pixels box;
  const auto shows = [&](const Pixels& b) {
    return static_cast<bool>(showsFour(b, topLeft, topRight, bottomLeft, bottomRight, tolerance));
  };
  if (waitForBox(app, shows, box)) return ::testing::AssertionSuccess();
  return showsFour(box, topLeft, topRight, bottomLeft, bottomRight, tolerance);
}

// The quadrants fixture: red, green over blue, yellow.
::testing::AssertionResult waitForQuadrants(const Moxilo& app, int tolerance = 2) {
  return waitForFour(app, kRed, kGreen, kBlue, kYellow, tolerance);
}

::testing::AssertionResult waitForColour(const Moxilo& app, std::uint32_t colour) {
  return waitForFour(app, colour, colour, colour, colour, 0);
}

// The box as it shows with no picture: one colour outside the Badge.
::testing::AssertionResult waitForEmpty(const Moxilo& app) {
  const RECT badge = badgeInBox(app);
  const auto empty = [&](const Pixels& b) {
    for (int y = 0; y < b.height; ++y) {
      for (int x = 0; x < b.width; ++x) {
        const bool underBadge = x >= badge.left && x < badge.right && y >= badge.top && y < badge.bottom;
        if (!underBadge && b.at(x, y) != b.at(0, 0)) return false;
      }
    }
    return b.at(0, 0) != 0;
  };
  Pixels box;
  if (waitForBox(app, empty, box)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the box still shows a picture, " << hex(box.at(0, 0)) << " at 0,0";
}

// The file name the next open-file dialog proposes; the dialog is cancelled,
// so Open reads selectedPath again.
std::string proposedThenCancelled(const Moxilo& app) {
  HWND dialog = showOpenDialog(app);
  if (dialog == nullptr) return "(no dialog)";
  const std::string name = fileNameOf(dialog);
  cancel(app, dialog);
  return name;
}

// A global block holding `bytes`.
HGLOBAL globalOf(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::max<size_t>(bytes.size(), 1));
  if (block == nullptr) return nullptr;
  std::copy(bytes.begin(), bytes.end(), static_cast<char*>(GlobalLock(block)));
  GlobalUnlock(block);
  return block;
}

// A file list (CF_HDROP) of `files`, in UTF-16.
std::string fileList(const std::vector<fs::path>& files) {
  DROPFILES header{};
  header.pFiles = sizeof header;
  header.fWide = TRUE;
  std::wstring names;
  for (const fs::path& file : files) names += file.wstring() + L'\0';
  names += L'\0';
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
  bytes.append(reinterpret_cast<const char*>(names.data()), names.size() * sizeof(wchar_t));
  return bytes;
}

// Replaces the clipboard's content with these formats and bytes.
void fillClipboard(const std::vector<std::pair<UINT, std::string>>& formats) {
  ASSERT_TRUE(waitUntil([] { return OpenClipboard(nullptr) != FALSE; })) << "clipboard held";
  EmptyClipboard();
  for (const auto& [format, bytes] : formats) SetClipboardData(format, globalOf(bytes));
  CloseClipboard();
}

// Drops at the first look after the target under the cursor has answered
// twice, as a hand lets go over the window.
class LetGoOverTarget final : public IDropSource {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (id == IID_IUnknown || id == IID_IDropSource) {
      *object = this;
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }  // lives on the stack
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL, DWORD) override {
    return answers_ >= 2 ? DRAGDROP_S_DROP : S_OK;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override {
    ++answers_;
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }

 private:
  int answers_ = 0;
};

// Drags `files` from this driver over the picture box and lets go. The
// effect the program answered: DROPEFFECT_COPY when it took them. Returns once
// the program has handled the drop.
DWORD dropOnBox(const Moxilo& app, const std::vector<fs::path>& files) {
  OleOnThisThread ole;
  fillClipboard({{CF_HDROP, fileList(files)}});
  IDataObject* data = nullptr;
  if (FAILED(OleGetClipboard(&data))) return DROPEFFECT_NONE;
  const RECT box = windowRect(app.control(main_window::pictureBox));
  SetForegroundWindow(app.mainWindow());
  // The drag finds its target under the cursor, and Wine moves the cursor
  // only once the display has answered: a drag started before that meets
  // whatever the cursor was over and drops there.
  const POINT over{box.left + 20, box.top + 20};
  SetCursorPos(over.x, over.y);
  EXPECT_TRUE(waitUntil([&] {
    POINT at{};
    return GetCursorPos(&at) && at.x == over.x && at.y == over.y;
  })) << "the cursor did not come to the picture box";
  LetGoOverTarget source;
  DWORD effect = DROPEFFECT_NONE;
  DoDragDrop(data, &source, DROPEFFECT_COPY, &effect);
  data->Release();
  app.waitIdle();
  if (effect == DROPEFFECT_NONE) {
    // What a refused drop met, for the log: Wine keeps a registered target
    // in a window property.
    POINT at{};
    GetCursorPos(&at);
    const HWND under = WindowFromPoint(at);
    std::printf("drop refused at (%ld, %ld) over %p of %p (main window %p, enabled %d, target registered %d)\n",
                at.x, at.y, static_cast<void*>(under), static_cast<void*>(GetAncestor(under, GA_ROOT)),
                static_cast<void*>(app.mainWindow()), IsWindowEnabled(app.mainWindow()),
                GetPropW(app.mainWindow(), L"WineMarshalledDropTarget") != nullptr);
  }
  return effect;
}

TEST(DropFile, OpensItAsIfConfirmedInTheDialog) {
  Moxilo app;
  const fs::path jpeg = placeFixture(app, "quadrants.jpg", "dropped.jpg");
  EXPECT_EQ(dropOnBox(app, {jpeg}), static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_TRUE(waitForQuadrants(app, 12));
  // The next dialog proposes it, and Open then Cancel reads it again.
  openThrough(app, placeFixture(app, "one-pixel.bmp", "other.bmp"));
  ASSERT_TRUE(waitForColour(app, kOnePixel));
  EXPECT_EQ(dropOnBox(app, {jpeg}), static_cast<DWORD>(DROPEFFECT_COPY));
  ASSERT_TRUE(waitForQuadrants(app, 12));
  writeFile(jpeg, readFile(openSaveFixture("one-pixel.bmp")));
  EXPECT_EQ(proposedThenCancelled(app), "dropped.jpg");
  EXPECT_TRUE(waitForColour(app, kOnePixel)) << "Cancel read the dropped file again";
  EXPECT_TRUE(app.running());
}

TEST(DropFile, AnAnimatedGifPlays) {
  Moxilo app;
  EXPECT_EQ(dropOnBox(app, {placeFixture(app, "animation.gif", "moving.gif")}), static_cast<DWORD>(DROPEFFECT_COPY));
  const std::uint32_t frames[] = {kRed, kGreen, kBlue, kYellow};
  std::vector<std::uint32_t> seen;
  waitUntil([&] {
    const std::uint32_t colour = boxOnScreen(app).at(0, 0);
    if (std::find(std::begin(frames), std::end(frames), colour) != std::end(frames) &&
        (seen.empty() || seen.back() != colour)) {
      seen.push_back(colour);
    }
    return seen.size() >= 3;
  });
  EXPECT_GE(seen.size(), 3u) << "frames seen in turn";
  EXPECT_EQ(proposedThenCancelled(app), "moving.gif");
  EXPECT_TRUE(app.running());
}

TEST(DropFile, ANameOutsideTheCodePageOpensAndIsProposed) {
  Moxilo app;
  openThrough(app, placeFixture(app, "one-pixel.bmp", "before.bmp"));
  ASSERT_TRUE(waitForColour(app, kOnePixel));
  makeUnicodeFolder(app);
  const fs::path dropped = placeFixture(app, "quadrants.bmp", kUnicodeFolder + "\\" + kUnicodePicture);
  EXPECT_EQ(dropOnBox(app, {dropped}), static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_TRUE(waitForQuadrants(app));
  // The dialog holds UTF-16 names: it proposes the dropped file whole, and
  // Open then Cancel reads that file again.
  writeFile(dropped, readFile(openSaveFixture("one-pixel.bmp")));
  EXPECT_EQ(proposedThenCancelled(app), kUnicodePicture);
  EXPECT_TRUE(waitForColour(app, kOnePixel));
  EXPECT_TRUE(app.running());
}

TEST(DropFile, OfSeveralFilesTheFirstCounts) {
  Moxilo app;
  const fs::path first = placeFixture(app, "quadrants.bmp", "first.bmp");
  const fs::path second = placeFixture(app, "one-pixel.bmp", "second.bmp");
  EXPECT_EQ(dropOnBox(app, {first, second}), static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_TRUE(waitForQuadrants(app));
  EXPECT_EQ(proposedThenCancelled(app), "first.bmp");
  EXPECT_TRUE(waitForQuadrants(app));
  EXPECT_TRUE(app.running());
}

TEST(DropFile, AFolderEmptiesThePictureLikeAnUnreadableFile) {
  Moxilo app;
  openThrough(app, placeFixture(app, "quadrants.bmp", "before.bmp"));
  ASSERT_TRUE(waitForQuadrants(app));
  const fs::path folder = app.folder() / L"a folder";
  fs::create_directory(folder);
  EXPECT_EQ(dropOnBox(app, {folder}), static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_TRUE(waitForEmpty(app));
  EXPECT_FALSE(app.messageBox()) << "no message";
  // The folder is what the dialog proposes now; Cancel reads nothing from it.
  HWND dialog = showOpenDialog(app);
  ASSERT_NE(dialog, nullptr);
  const std::string proposed = fileNameOf(dialog);
  EXPECT_NE(proposed, "before.bmp");
  cancel(app, dialog);
  EXPECT_TRUE(waitForEmpty(app));
  EXPECT_TRUE(app.running());
}

TEST(DropFile, ADisabledMainWindowTakesNoDrop) {
  Moxilo app;
  openThrough(app, placeFixture(app, "one-pixel.bmp", "before.bmp"));
  ASSERT_TRUE(waitForColour(app, kOnePixel));
  click(app.control(main_window::contact));
  ASSERT_TRUE(waitUntil([&] { return !IsWindowEnabled(app.mainWindow()); })) << "About did not open";
  EXPECT_EQ(dropOnBox(app, {placeFixture(app, "quadrants.bmp", "refused.bmp")}),
            static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_TRUE(waitForColour(app, kOnePixel));
  for (HWND window : app.visibleTopLevels()) {
    if (window != app.mainWindow()) PostMessageW(window, WM_CLOSE, 0, 0);
  }
  ASSERT_TRUE(waitUntil([&] { return IsWindowEnabled(app.mainWindow()) != FALSE; }));
  EXPECT_EQ(proposedThenCancelled(app), "before.bmp");
}

// A packed bitmap: `header` (its size first), then `rest` (masks and rows).
std::string dib(std::uint32_t headerSize, std::int32_t width, std::int32_t height, std::uint16_t bitCount,
                std::uint32_t compression, const std::vector<std::uint32_t>& headerMasks, const std::string& rest) {
  std::string bytes(headerSize, '\0');
  auto put = [&](size_t at, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
  };
  put(0, headerSize, 4);
  put(4, static_cast<std::uint32_t>(width), 4);
  put(8, static_cast<std::uint32_t>(height), 4);
  put(12, 1, 2);
  put(14, bitCount, 2);
  put(16, compression, 4);
  for (size_t i = 0; i < headerMasks.size(); ++i) put(40 + 4 * i, headerMasks[i], 4);
  return bytes + rest;
}

std::string u32s(std::initializer_list<std::uint32_t> values) {
  std::string bytes;
  for (const std::uint32_t v : values) {
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(v >> (8 * i));
  }
  return bytes;
}

// Presses Ctrl+V (or Shift+Insert), then Tab, and returns once the Tab has
// moved the focus: keys are handled in turn, so the paste is done by then.
void pasteKeys(const Moxilo& app, bool shiftInsert = false) {
  HWND before = app.focus();
  if (shiftInsert) {
    sendKey(app.mainWindow(), VK_INSERT, {VK_SHIFT});
  } else {
    sendKey(app.mainWindow(), 'V', {VK_CONTROL});
  }
  sendKey(app.mainWindow(), VK_TAB);
  waitUntil([&] { return app.focus() != before; });
  app.waitIdle();
}

TEST(PastePicture, EachClipboardBitmapShowsItsPicture) {
  constexpr std::uint32_t kBiRgb = 0, kBiBitfields = 3;
  struct Case {
    const char* name;
    UINT format;
    std::string bytes;
    bool shiftInsert;
    std::uint32_t topLeft, topRight, bottomLeft, bottomRight;
  };
  const Case cases[] = {
      // Alpha blended over white: opaque red, transparent blue, green at half, opaque yellow.
      {"DIBV5 with alpha", CF_DIBV5,
       dib(124, 2, -2, 32, kBiBitfields, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
           u32s({0xFFFF0000, 0x000000FF, 0x8000FF00, 0xFFFFFF00})),
       false, kRed, kWhite, 0x7FFF7F, kYellow},
      // Masks in red-green-blue byte order: read as the usual order, red and blue would swap.
      {"BI_BITFIELDS DIB with its three masks", CF_DIB,
       dib(40, 2, 2, 32, kBiBitfields, {}, u32s({0x000000FF, 0x0000FF00, 0x00FF0000,  // masks, then bottom-up rows
                                                 0xFF0000, 0x00FFFF, 0x0000FF, 0x00FF00})),
       true, kRed, kGreen, kBlue, kYellow},
      {"top-down 24-bit DIB", CF_DIB,
       dib(40, 2, -2, 24, kBiRgb, {},
           std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00"  // red, green
                       "\xFF\x00\x00\x00\xFF\xFF\x00\x00",  // blue, yellow
                       16)),
       false, kRed, kGreen, kBlue, kYellow},
  };
  Moxilo app;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openThrough(app, placeFixture(app, "one-pixel.bmp", "before.bmp"));
    ASSERT_TRUE(waitForColour(app, kOnePixel));
    fillClipboard({{c.format, c.bytes}});
    pasteKeys(app, c.shiftInsert);
    EXPECT_TRUE(waitForFour(app, c.topLeft, c.topRight, c.bottomLeft, c.bottomRight));
  }
  EXPECT_TRUE(app.running());
}

// A PNG on the clipboard (a screenshot, a picture copied in a browser) is
// taken before the bitmap formats that the same programs put there beside it.
TEST(PastePicture, APngComesBeforeTheBitmaps) {
  Moxilo app;
  openThrough(app, placeFixture(app, "one-pixel.bmp", "before.bmp"));
  ASSERT_TRUE(waitForColour(app, kOnePixel));
  const UINT png = RegisterClipboardFormatW(L"PNG");
  const std::string red = dib(40, 1, 1, 24, 0, {}, std::string("\x00\x00\xFF\x00", 4));
  fillClipboard({{CF_DIB, red}, {png, readFile(openSaveFixture("quadrants.png"))}});
  pasteKeys(app);
  EXPECT_TRUE(waitForQuadrants(app, 12));
  EXPECT_EQ(proposedThenCancelled(app), "before.bmp");
}

TEST(PastePicture, CopiedFilesOpenTheFirstAsADrop) {
  Moxilo app;
  const fs::path copied = placeFixture(app, "quadrants.jpg", "copied.jpg");
  fillClipboard({{CF_HDROP, fileList({copied, placeFixture(app, "one-pixel.bmp", "second.bmp")})}});
  pasteKeys(app);
  EXPECT_TRUE(waitForQuadrants(app, 12));
  EXPECT_EQ(proposedThenCancelled(app), "copied.jpg");
  EXPECT_TRUE(waitForQuadrants(app, 12));
}

TEST(PastePicture, ACopiedFileOfANameOutsideTheCodePageOpensAndIsProposed) {
  Moxilo app;
  makeUnicodeFolder(app);
  const fs::path copied = placeFixture(app, "quadrants.bmp", kUnicodeFolder + "\\" + kUnicodePicture);
  fillClipboard({{CF_HDROP, fileList({copied})}});
  pasteKeys(app);
  EXPECT_TRUE(waitForQuadrants(app));
  writeFile(copied, readFile(openSaveFixture("one-pixel.bmp")));
  EXPECT_EQ(proposedThenCancelled(app), kUnicodePicture);
  EXPECT_TRUE(waitForColour(app, kOnePixel)) << "Cancel read the pasted file again";
}

TEST(PastePicture, TextOnlyChangesNothing) {
  Moxilo app;
  openThrough(app, placeFixture(app, "one-pixel.bmp", "before.bmp"));
  ASSERT_TRUE(waitForColour(app, kOnePixel));
  const std::wstring text = L"C:\\not\\a\\picture.bmp";
  fillClipboard({{CF_UNICODETEXT, std::string(reinterpret_cast<const char*>(text.c_str()),
                                              (text.size() + 1) * sizeof(wchar_t))}});
  pasteKeys(app);
  pasteKeys(app, true);
  EXPECT_TRUE(waitForColour(app, kOnePixel));
  EXPECT_FALSE(app.messageBox()) << "no message";
  EXPECT_EQ(proposedThenCancelled(app), "before.bmp");
}

TEST(PastePicture, SaveWritesTheAvatarAndOpenCancelReadsTheLastConfirmedFile) {
  Moxilo app;
  openThrough(app, placeFixture(app, "one-pixel.bmp", "confirmed.bmp"));
  ASSERT_TRUE(waitForColour(app, kOnePixel));
  const std::string quadrants = dib(40, 2, 2, 24, 0, {},
                                    std::string("\xFF\x00\x00\x00\xFF\xFF\x00\x00"  // bottom: blue, yellow
                                                "\x00\x00\xFF\x00\xFF\x00\x00\x00",  // top: red, green
                                                16));
  fillClipboard({{CF_DIB, quadrants}});
  pasteKeys(app);
  ASSERT_TRUE(waitForQuadrants(app));
  EXPECT_EQ(proposedThenCancelled(app), "confirmed.bmp");
  EXPECT_TRUE(waitForColour(app, kOnePixel)) << "Cancel read the confirmed file, not the pasted picture";

  pasteKeys(app);
  ASSERT_TRUE(waitForQuadrants(app));
  const fs::path saved = app.folder() / L"pasted avatar.bmp";
  saveThrough(app, saved);
  const std::string file = readFile(saved);
  ASSERT_EQ(file.size(), 53094u);
  const Pixels written = bmpPixels(file);
  Pixels box;
  EXPECT_TRUE(waitForBox(app, [&](const Pixels& b) { return b.data == written.data; }, box))
      << "the file is not the avatar on screen";
}

TEST(PastePicture, AClipboardHeldByAnotherProgramIsGivenUp) {
  Moxilo app;
  openThrough(app, placeFixture(app, "one-pixel.bmp", "before.bmp"));
  ASSERT_TRUE(waitForColour(app, kOnePixel));
  fillClipboard({{CF_DIB, dib(40, 1, 1, 24, 0, {}, std::string("\x00\x00\xFF\x00", 4))}});
  ASSERT_TRUE(waitUntil([] { return OpenClipboard(nullptr) != FALSE; }));
  // Held through the paste and beyond: the program must give up on its own.
  pasteKeys(app);
  DWORD_PTR result = 0;
  EXPECT_NE(SendMessageTimeoutW(app.mainWindow(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result), 0)
      << "the program does not answer";
  EXPECT_TRUE(waitForColour(app, kOnePixel));
  CloseClipboard();
  EXPECT_TRUE(app.running());
  // Once it is free again, the same paste works.
  pasteKeys(app);
  EXPECT_TRUE(waitForColour(app, kRed));
}

TEST(PastePicture, CtrlVInTheAboutEditBoxStillPastesText) {
  Moxilo app;
  click(app.control(main_window::contact));
  HWND about = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    // AboutWindow is owned by the program's hidden owner window.
    for (HWND window : app.visibleTopLevels()) {
      HWND owner = GetWindow(window, GW_OWNER);
      if (window != app.mainWindow() && owner != nullptr && !IsWindowVisible(owner)) about = window;
    }
    return about != nullptr && !IsWindowEnabled(app.mainWindow());
  })) << "About did not open";
  HWND edit = GetDlgItem(about, about_window::text);
  ASSERT_TRUE(waitUntil([&] { return app.focus() == edit; }));
  const std::wstring text = L"pasted words";
  fillClipboard({{CF_UNICODETEXT, std::string(reinterpret_cast<const char*>(text.c_str()),
                                              (text.size() + 1) * sizeof(wchar_t))}});
  sendKey(about, 'V', {VK_CONTROL});
  EXPECT_TRUE(waitUntil([&] { return textOf(edit).find("pasted words") != std::string::npos; }))
      << textOf(edit);
}

}  // namespace
}  // namespace e2e
