// Start-up under Wine: a program whose full path does not fit the 260-byte
// buffer ends with a fatal error instead of working from a cut path.
#include <gtest/gtest.h>

#include "driver.h"
#include "skin_test_support.h"

namespace e2e {
namespace {

TEST(StartUp, ProgramPathBeyond260BytesIsAFatalErrorNotACutFolder) {
  // Two folders of 60 Chinese characters: well inside the system's limit of
  // 260 characters, but beyond 260 bytes in GBK, the ANSI path the program
  // reads. Cut at 260 bytes, the path would end inside the second folder's
  // name and make the first one the program's folder.
  const std::wstring first(60, L'\u5934'), second(60, L'\u50CF');
  Moxilo app({.waitForMainWindow = false, .subfolder = first + L"\\" + second});
  HWND box = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (box = app.messageBox()) != nullptr || !app.running(); }));
  ASSERT_NE(box, nullptr) << "the program ended without a message box";
  EXPECT_EQ(messageBoxText(box), fromUtf8(u8"运行时出错!\r\n\r\n错误信息：程序文件路径超过260字节\r\n"));
  EXPECT_EQ(textOf(box), fromUtf8(u8"错误"));
  EXPECT_EQ(app.visibleTopLevels(), std::vector<HWND>{box});
  pressButton(box, IDOK);
  EXPECT_EQ(app.waitForExit(), std::optional<DWORD>(0xFFFFFFFF));
  EXPECT_FALSE(fs::exists(app.folder() / first / L"SkinH_EL.dll")) << "nothing is written to a cut path's folder";
}

}  // namespace
}  // namespace e2e
