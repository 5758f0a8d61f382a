/*
 * Builds the fatal error texts in FixedText, a fixed array that never allocates. Every append
 * clips the part to the room left, so an overlong text is cut off rather than overflowing, and the
 * text stays terminated after every step.
 */
#include "app/fatal_error.h"

#include <algorithm>

namespace moxilo {

void FixedText::append(std::string_view part) {
  // Count is what still fits, and zero once the text is full. The array holds kCapacity + 1 chars,
  // so the terminator at size_ == kCapacity stays in range.
  const std::size_t count = std::min(part.size(), kCapacity - size_);
  std::copy_n(part.data(), count, chars_.data() + size_);
  size_ += count;
  chars_[size_] = '\0';
}

void FixedText::appendUnsigned(unsigned long long value) {
  // Twenty-four chars hold the 20 digits of the largest 64-bit unsigned value.
  char digits[24];
  std::size_t count = 0;
  // The do-while makes 0 give "0". Digits come out lowest first: 407 yields 7, 0, 4, and the
  // reverse turns them into 407.
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  std::reverse(digits, digits + count);
  append({digits, count});
}

void FixedText::appendDecimal(long long value) {
  if (value < 0) {
    append("-");
    // Negated as unsigned, so that the most negative value fits too.
    appendUnsigned(0ull - static_cast<unsigned long long>(value));
  } else {
    appendUnsigned(static_cast<unsigned long long>(value));
  }
}

FixedText fatalErrorText(int code, std::string_view message) {
  FixedText text;
  text.append("运行时出错!\r\n\r\n");
  // A code of 0 means the text has no code line.
  if (code != 0) {
    text.append("错误代码：");
    text.appendDecimal(code);
    text.append("\r\n\r\n");
  }
  if (!message.empty()) {
    text.append("错误信息：");
    text.append(message);
    text.append("\r\n");
  }
  return text;
}

FixedText allocationFailureMessage(std::size_t bytes) {
  FixedText text;
  text.append("分配 ");
  text.appendUnsigned(bytes);
  text.append(" 字节内存失败!");
  return text;
}

FixedText unboundEntryMessage(std::string_view library, std::string_view entry) {
  FixedText text;
  text.append("无法找到指定DLL库文件“");
  text.append(library);
  text.append("”中的输出命令“");
  text.append(entry);
  text.append("”");
  return text;
}

}  // namespace moxilo
