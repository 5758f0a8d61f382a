// AboutWindow under Wine: opened modally by 按钮7 over a disabled MainWindow,
// owned by the hidden owner window, with its editable design text.
#include <gtest/gtest.h>

#include <string_view>

#include "app/author.h"
#include "driver.h"

namespace e2e {
namespace {

// Copies each UTF-8 code unit unchanged into a plain std::string; nothing is transcoded, so the
// bytes stay UTF-8.
std::string fromU8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

// The expected edit text joins fixed fragments with the constants from app/author.h, using CRLF
// line breaks as a multiline edit box stores them.
std::string designText() {
  return fromU8(u8"关于作者：\r\n\r\n          作者：Tavren\r\n\r\n          ＱＱ：") +
         moxilo::kAuthorContactNumber + fromU8(u8"\r\n  \r\n          ＱＱ群：") +
         moxilo::kAuthorUserGroupNumber + fromU8(u8"\r\n\r\n    全部软件下载地址:") +
         moxilo::kAuthorDownloadLink + "\r\n";
}

// Clicks 按钮7 and waits for AboutWindow: visible, owned, MainWindow disabled.
HWND openAbout(const Moxilo& app) {
  // The click returns before the about window can be relied on, so the window is found by polling
  // below.
  click(app.control(main_window::contact));
  HWND about = nullptr;
  waitUntil([&] {
    // A match is any visible top-level window, other than the main one, whose owner exists and is
    // hidden; if several match, the last one enumerated wins.
    for (HWND window : app.visibleTopLevels()) {
      HWND owner = GetWindow(window, GW_OWNER);
      if (window != app.mainWindow() && owner != nullptr && !IsWindowVisible(owner)) about = window;
    }
    // The wait ends only once the main window is also disabled, so the modal state is in place.
    return about != nullptr && !IsWindowEnabled(app.mainWindow());
  });
  return about;
}

// The caret, read through the program's thread: before the first character it
// lies at the edit box's top-left corner.
bool caretAtStart(const Moxilo& app, HWND edit) {
  // cbSize must be set before GetGUIThreadInfo; the 4-pixel margin allows for the edit box's inner
  // border, so a caret at (1, 1) still counts as the start.
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(app.threadId(), &info) && info.hwndCaret == edit && info.rcCaret.left <= 4 &&
         info.rcCaret.top <= 4;
}

TEST(AboutWindow, OpensCentredModalAndOwnedByTheHiddenOwner) {
  Moxilo app;
  HWND about = openAbout(app);
  ASSERT_NE(about, nullptr);
  // describe prints the actual rectangle when the exact match fails.
  EXPECT_TRUE(sameRect(windowRect(about), RECT{366, 305, 366 + 291, 305 + 157})) << describe(windowRect(about));
  EXPECT_EQ(textOf(about), fromU8(u8"关于作者  by：Tavren"));
  EXPECT_FALSE(IsWindowEnabled(app.mainWindow()));

  HWND owner = GetWindow(about, GW_OWNER);
  ASSERT_NE(owner, nullptr);
  EXPECT_NE(owner, app.mainWindow());
  EXPECT_FALSE(IsWindowVisible(owner));
  // The hidden owner must be a tool window belonging to the program's own process, checked through
  // its pid.
  EXPECT_NE(GetWindowLongPtrW(owner, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
  DWORD ownerPid = 0;
  GetWindowThreadProcessId(owner, &ownerPid);
  EXPECT_EQ(ownerPid, app.pid());

  HWND edit = GetDlgItem(about, about_window::text);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(classOf(edit), L"Edit");
  EXPECT_TRUE(sameRect(rectInParent(edit), RECT{0, 0, 288, 128})) << describe(rectInParent(edit));
  EXPECT_EQ(textOf(edit), designText());
  const LONG_PTR style = GetWindowLongPtrW(edit, GWL_STYLE);
  EXPECT_EQ(style & (ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN), ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN);
  EXPECT_EQ(style & (ES_AUTOHSCROLL | ES_NOHIDESEL | ES_READONLY | WS_VSCROLL | WS_HSCROLL), 0);
  EXPECT_NE(GetWindowLongPtrW(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
  // Focus and caret settle after the window appears, so both are polled for up to three seconds.
  EXPECT_TRUE(waitUntil([&] { return app.focus() == edit; }, 3s));
  EXPECT_TRUE(waitUntil([&] { return caretAtStart(app, edit); }, 3s)) << "caret before the first character";

  // SC_CLOSE is posted rather than sent; the test then waits for both the window's destruction and
  // the main window's re-enabling.
  PostMessageW(about, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(waitUntil([&] { return !IsWindow(about) && IsWindowEnabled(app.mainWindow()); }));
  EXPECT_TRUE(app.running());
}

TEST(AboutWindow, EscInTheEditBoxClosesOnlyAbout) {
  Moxilo app;
  HWND about = openAbout(app);
  ASSERT_NE(about, nullptr);
  // Escape in the edit box must close only the about window; waitIdle lets pending messages run
  // before checking that the program still runs and its main window is visible.
  postKey(GetDlgItem(about, about_window::text), VK_ESCAPE);
  EXPECT_TRUE(waitUntil([&] { return !IsWindow(about) && IsWindowEnabled(app.mainWindow()); }));
  app.waitIdle();
  EXPECT_TRUE(app.running());
  EXPECT_TRUE(IsWindowVisible(app.mainWindow()));
}

TEST(AboutWindow, EditsStayInOneOpeningAndTabKeepsTheFocus) {
  Moxilo app;
  HWND about = openAbout(app);
  ASSERT_NE(about, nullptr);
  HWND edit = GetDlgItem(about, about_window::text);
  // With the caret before the first character, the expected result is "\r\nx" in front of the
  // design text, and Tab must leave the focus in the edit box.
  postKey(edit, VK_RETURN);
  postKey(edit, 'X');
  postKey(edit, VK_TAB);
  app.waitIdle();
  EXPECT_TRUE(waitUntil([&] { return textOf(edit) == "\r\nx" + designText(); }, 3s)) << textOf(edit);
  EXPECT_TRUE(IsWindow(about)) << "Enter closed AboutWindow";
  EXPECT_EQ(app.focus(), edit);

  // Reopening after WM_CLOSE checks that edits don't carry over: the fresh edit box shows the
  // design text again, with its caret at the start.
  PostMessageW(about, WM_CLOSE, 0, 0);
  ASSERT_TRUE(waitUntil([&] { return !IsWindow(about) && IsWindowEnabled(app.mainWindow()); }));
  HWND again = openAbout(app);
  ASSERT_NE(again, nullptr);
  HWND freshEdit = GetDlgItem(again, about_window::text);
  EXPECT_EQ(textOf(freshEdit), designText());
  EXPECT_TRUE(waitUntil([&] { return caretAtStart(app, freshEdit); }, 3s));
}

}  // namespace
}  // namespace e2e
