/*
 * Checks the fatal-error text builders at two levels: exact bytes through hex, so that an encoding
 * slip fails here and not only on screen, and the layout of parts as text. fatalErrorText puts a
 * fixed header first, then a code part only when the code is not 0 and a message part only when
 * the message is not empty. The tests also cover the byte-count and missing-entry messages, and
 * check that an overlong message is cut to FixedText::kCapacity with a terminator kept.
 */
#include "app/fatal_error.h"

#include <gtest/gtest.h>

#include <string>

#include "base/error_caption.h"

namespace moxilo {
namespace {

// Writes each byte as two upper-case hex digits, high nibble first, with single spaces between
// them; "\r\n" gives "0D 0A". Iterating as unsigned char keeps bytes of 0x80 and above from
// turning into negative shifts and indexes.
std::string hex(std::string_view bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Exact GBK bytes, so that a wrong execution character set or a half-width
// colon shows here and not only on screen.
TEST(FatalErrorText, StackErrorTextIsExactGbk) {
  EXPECT_EQ(hex(fatalErrorText(6, "调用DLL命令后发现堆栈错误").view()),
            // 运行时出错!\r\n\r\n
            "D4 CB D0 D0 CA B1 B3 F6 B4 ED 21 0D 0A 0D 0A "
            // 错误代码：6\r\n\r\n
            "B4 ED CE F3 B4 FA C2 EB A3 BA 36 0D 0A 0D 0A "
            // 错误信息：调用DLL命令后发现堆栈错误\r\n
            "B4 ED CE F3 D0 C5 CF A2 A3 BA B5 F7 D3 C3 44 4C 4C C3 FC C1 EE BA F3 B7 A2 CF D6 B6 D1 D5 BB "
            "B4 ED CE F3 0D 0A");
}

TEST(FatalErrorText, CaptionAndStartFailureAreExactGbk) {
  EXPECT_EQ(hex(kErrorCaption), "B4 ED CE F3");
  EXPECT_EQ(hex(fatalErrorText(0, "载入启动窗口失败").view()),
            "D4 CB D0 D0 CA B1 B3 F6 B4 ED 21 0D 0A 0D 0A "
            "B4 ED CE F3 D0 C5 CF A2 A3 BA D4 D8 C8 EB C6 F4 B6 AF B4 B0 BF DA CA A7 B0 DC 0D 0A");
}

TEST(FatalErrorText, PartsFollowCodeAndMessage) {
  struct Case {
    int code;
    const char* message;
    const char* want;
  };
  // Rows switch each part on and off: code 0 drops the code part, and an empty message drops the
  // message part. The lowest int is written as -2147483647 - 1 because 2147483648 alone is not an
  // int literal.
  const Case cases[] = {
      {0, "", "运行时出错!\r\n\r\n"},
      {6, "", "运行时出错!\r\n\r\n错误代码：6\r\n\r\n"},
      {-1, "x", "运行时出错!\r\n\r\n错误代码：-1\r\n\r\n错误信息：x\r\n"},
      {-2147483647 - 1, "", "运行时出错!\r\n\r\n错误代码：-2147483648\r\n\r\n"},
      {2147483647, "", "运行时出错!\r\n\r\n错误代码：2147483647\r\n\r\n"},
      {0, "载入窗口模板数据段出错!", "运行时出错!\r\n\r\n错误信息：载入窗口模板数据段出错!\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fatalErrorText(c.code, c.message).view(), c.want) << "code " << c.code;
  }
}

TEST(FatalErrorText, AllocationMessageNamesTheByteCount) {
  EXPECT_EQ(allocationFailureMessage(0).view(), "分配 0 字节内存失败!");
  EXPECT_EQ(allocationFailureMessage(123456789).view(), "分配 123456789 字节内存失败!");
  // A count of 0xFFFFFFFF must print as 4294967295, so the count is printed unsigned and not as a
  // negative int.
  EXPECT_EQ(allocationFailureMessage(std::size_t{0xFFFFFFFF}).view(), "分配 4294967295 字节内存失败!");
}

TEST(FatalErrorText, UnboundEntryMessageNamesLibraryAndEntry) {
  EXPECT_EQ(unboundEntryMessage("SkinH_EL.dll", "SkinH_AttachRes").view(),
            "无法找到指定DLL库文件“SkinH_EL.dll”中的输出命令“SkinH_AttachRes”");
  EXPECT_EQ(fatalErrorText(kStackErrorCode, kStackErrorMessage).view(),
            "运行时出错!\r\n\r\n错误代码：6\r\n\r\n错误信息：调用DLL命令后发现堆栈错误\r\n");
}

TEST(FatalErrorText, OverlongMessageIsCutAndStaysTerminated) {
  // Twice the capacity is long enough to overflow even with no header, so the cut always happens.
  const std::string message(FixedText::kCapacity * 2, 'a');
  const FixedText text = fatalErrorText(0, message);
  EXPECT_EQ(text.view().size(), FixedText::kCapacity);
  // The terminator sits one past the last text byte, so the buffer behind c_str() holds kCapacity
  // + 1 bytes.
  EXPECT_EQ(text.c_str()[FixedText::kCapacity], '\0');
  EXPECT_TRUE(text.view().starts_with("运行时出错!"));
}

}  // namespace
}  // namespace moxilo
