#include "ui/file_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace moxilo {
namespace {

// Every unit of a UTF-16 text is a character or half of one, so a bar is
// always a bar, whatever the text around it.
TEST(FileFilter, BuildsTheSystemList) {
  using namespace std::string_literals;
  const struct {
    const char* name;
    std::u16string filter;
    std::u16string want;
  } cases[] = {
      {"design value", u"jpg|*.jpg|gif|*.gif|bmp|*.bmp", u"jpg\0*.jpg\0gif\0*.gif\0bmp\0*.bmp\0\0"s},
      {"already closed by ||", u"bmp|*.bmp||", u"bmp\0*.bmp\0\0"s},
      {"trailing white space dropped first", u"bmp|*.bmp|| \t\r\n", u"bmp\0*.bmp\0\0"s},
      {"white space before the bars kept", u"a b|*.b |", u"a b\0*.b \0\0\0"s},
      {"one closing bar gets two more", u"bmp|*.bmp|", u"bmp\0*.bmp\0\0\0"s},
      {"empty", u"", u""},
      {"only white space", u" \t ", u""},
      {"lone bar", u"|", u"\0\0\0"s},
      {"Chinese description", u"所有图片|*.jpg;*.png", u"所有图片\0*.jpg;*.png\0\0"s},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(buildFilterList(c.filter) == c.want) << c.name;
  }
}

}  // namespace
}  // namespace moxilo
