// Moxilo under any system language: the tests run again under the ANSI code
// pages 950, 1252 and 932 (ctest e2e.cp950 and so on, tools/wine/run_program.sh
// with MOXILO_LC_ALL), besides 936. Its windows read and look as on a Chinese
// system, and names that no code page holds open, save and start it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "dialog_helpers.h"
#include "skin_test_support.h"

namespace e2e {
namespace {

// The code page the run was started for (MOXILO_CODE_PAGE), 936 by default.
UINT askedCodePage() {
  // atoi turns a non-numeric value into 0, which the first test then reports against GetACP; an
  // unset variable falls back to kChineseCodePage.
  const char* asked = std::getenv("MOXILO_CODE_PAGE");
  return asked != nullptr ? static_cast<UINT>(std::atoi(asked)) : kChineseCodePage;
}

// The window's pixels on screen.
Pixels windowOnScreen(HWND window) {
  const RECT r = windowRect(window);
  return Pixels{r.right - r.left, r.bottom - r.top, screenPixels(r)};
}

// There is one file per code page in the build folder. The cp936 run leaves the reference that the
// other runs compare against, so it has to run before them.
fs::path pixelsFile(UINT codePage) {
  return buildFolder() / ("moxilo-main-window-cp" + std::to_string(codePage) + ".pixels");
}

// The layout is width and height as raw native ints, then the 0x00RRGGBB pixels row by row, each
// as a native uint32; readPixels expects exactly this.
void writePixels(const fs::path& file, const Pixels& pixels) {
  std::string bytes(reinterpret_cast<const char*>(&pixels.width), sizeof pixels.width);
  bytes.append(reinterpret_cast<const char*>(&pixels.height), sizeof pixels.height);
  bytes.append(reinterpret_cast<const char*>(pixels.data.data()), pixels.data.size() * sizeof(std::uint32_t));
  writeFile(file, bytes);
}

std::optional<Pixels> readPixels(const fs::path& file) {
  const std::string bytes = readFile(file);
  Pixels pixels;
  // A short file, or one whose size disagrees with width times height, gives nullopt instead of a
  // partial picture. With 4-byte ints, 100 x 50 needs 8 + 5000*4 = 20008 bytes.
  if (bytes.size() < 2 * sizeof(int)) return std::nullopt;
  std::memcpy(&pixels.width, bytes.data(), sizeof(int));
  std::memcpy(&pixels.height, bytes.data() + sizeof(int), sizeof(int));
  const std::size_t count = static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height);
  if (bytes.size() != 2 * sizeof(int) + count * sizeof(std::uint32_t)) return std::nullopt;
  pixels.data.resize(count);
  std::memcpy(pixels.data.data(), bytes.data() + 2 * sizeof(int), count * sizeof(std::uint32_t));
  return pixels;
}

TEST(CodePages, TheProgramRunsUnderTheCodePageAskedFor) {
  // A mismatch here means the run did not get the asked code page, so every later comparison would
  // test the wrong locale.
  EXPECT_EQ(GetACP(), askedCodePage()) << "the locale of this code page is missing (tools/bootstrap.sh makes it)";
}

TEST(CodePages, MainWindowLooksAsOnAChineseSystem) {
  Moxilo app;
  const UINT codePage = GetACP();
  // Every control on the screen, and then the window as the screen shows it
  // settled: two readings in a row agree.
  for (int id : {main_window::open, main_window::save, main_window::nudgeRight, main_window::nudgeLeft,
                 main_window::nudgeUp, main_window::nudgeDown, main_window::contact, main_window::pictureBox,
                 main_window::badge, main_window::userGroupLabel, main_window::downloadLabel}) {
    ASSERT_TRUE(waitUntilPainted(app.control(id))) << "control " << id;
  }
  Pixels shown, again;
  // Each pass reads the window again and compares it with the previous pass. The first pass never
  // counts, since shown starts empty, so a reading caught mid-paint cannot become the result.
  ASSERT_TRUE(waitUntil([&] {
    again = windowOnScreen(app.mainWindow());
    const bool settled = !shown.data.empty() && again.data == shown.data;
    shown = again;
    return settled;
  }));
  ASSERT_TRUE(saveScreenshot(buildFolder() / ("moxilo-main-window-cp" + std::to_string(codePage) + ".png"),
                             windowRect(app.mainWindow())));
  // This is written before the early return, so the 936 run stores the reference and every other
  // run leaves its own reading beside it.
  writePixels(pixelsFile(codePage), shown);
  if (codePage == kChineseCodePage) return;  // this run made the reference

  const std::optional<Pixels> chinese = readPixels(pixelsFile(kChineseCodePage));
  ASSERT_TRUE(chinese) << pixelsFile(kChineseCodePage) << " is missing: e2e.cp936 makes it";
  // The sizes must match before the loop, which indexes both pictures with the same x and y.
  ASSERT_EQ(shown.width, chinese->width);
  ASSERT_EQ(shown.height, chinese->height);
  std::size_t differing = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      if (shown.at(x, y) == chinese->at(x, y)) continue;
      // Every differing pixel is counted but only the first is kept for the message; the comma
      // expression sets both coordinates at once.
      if (differing++ == 0) firstX = x, firstY = y;
    }
  }
  EXPECT_EQ(differing, 0u) << "first at " << firstX << "," << firstY
                           << " (compare moxilo-main-window-cp936.png and -cp" << codePage << ".png)";
}

TEST(CodePages, AboutWindowAndMessageBoxesReadAsDesigned) {
  Moxilo app;
  // Save with no picture open answers with a message box. Its text and caption are compared as
  // UTF-8, the same whatever the code page.
  click(app.control(main_window::save));
  const ShownBox message = answerMessageBox(app);
  EXPECT_EQ(message.text, utf8Text(u8"请打开图片"));
  EXPECT_EQ(message.caption, utf8Text(u8"信息："));

  HWND about = openAboutWindow(app);
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(textOf(about), utf8Text(u8"关于作者  by：Tavren"));
  ASSERT_TRUE(closeAboutWindow(app, about));
}

TEST(CodePages, APictureOfAnyNameOpensSavesAndOpensAgain) {
  Moxilo app;
  const fs::path folder = makeUnicodeFolder(app);
  // The picture is copied into the non-ANSI folder, so opening goes through a path that no code
  // page holds.
  const fs::path picture = placeFixture(app, "quadrants.bmp", kUnicodeFolder + "\\" + kUnicodePicture);
  openThrough(app, picture);
  Pixels box;
  // The wait passes only once the pixels at (10,10) and (125,10) differ, which is taken as the
  // sign that the picture is shown.
  ASSERT_TRUE(waitForBox(app, [](const Pixels& p) { return p.at(10, 10) != p.at(125, 10); }, box))
      << "the picture did not open";

  const fs::path avatar = folder / wide(kUnicodeAvatar);
  saveThrough(app, avatar);
  const std::string saved = readFile(avatar);
  // This is a fixed byte count: the saved BMP must come out the same size whatever the code page.
  EXPECT_EQ(saved.size(), 53094u);
  EXPECT_TRUE(bmpPixels(saved).data == boxOnScreen(app).data) << "the file holds the box as the screen shows it";

  // The saved file is the one proposed next; Cancel reads it again.
  writeFile(avatar, readFile(openSaveFixture("one-pixel.bmp")));
  HWND dialog = showOpenDialog(app);
  ASSERT_NE(dialog, nullptr);
  // The proposed name shows without its folder and must come back from the dialog unchanged.
  EXPECT_EQ(fileNameOf(dialog), kUnicodeAvatar);
  cancel(app, dialog);
  // The box is compared against 0x2080C0, the one-pixel fixture's colour, allowing up to 2 per
  // channel.
  EXPECT_TRUE(waitForBox(app, [](const Pixels& p) { return closeTo(p.at(10, 10), 0x2080C0, 2); }, box))
      << hex(box.at(10, 10));
}

TEST(CodePages, AProgramInAFolderOfAnyNameStartsSkinnedWithItsEngineBeside) {
  // The program starts from a subfolder with the non-ANSI name, so the engine DLL written beside
  // it lands in that folder.
  Moxilo app({.subfolder = wide(kUnicodeFolder)});
  EXPECT_EQ(app.messageBox(), nullptr);
  const fs::path engine = app.folder() / wide(kUnicodeFolder) / L"SkinH_EL.dll";
  EXPECT_TRUE(readFile(engine) == readFile(builtEngine())) << "the engine is written beside the program";
  // Exactly one engine may be loaded, and it must be the file in that folder.
  const std::vector<fs::path> engines = loadedEngines(app.pid());
  ASSERT_EQ(engines.size(), 1u);
  EXPECT_TRUE(fs::equivalent(engines[0], engine)) << engines[0];
  EXPECT_TRUE(showsEngineShadow(app));
  // Closing through WM_CLOSE must end the process with exit code 0.
  PostMessageW(app.mainWindow(), WM_CLOSE, 0, 0);
  EXPECT_EQ(app.waitForExit(), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace e2e
