/*
 * Turns the dialog's bar-separated filter text into the NUL-separated list that the file dialog
 * takes.
 */
#include "ui/file_filter.h"

namespace moxilo {
namespace {

bool isTrailingSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

}  // namespace

std::u16string buildFilterList(std::u16string_view fileFilter) {
  std::size_t end = fileFilter.size();
  while (end > 0 && isTrailingSpace(fileFilter[end - 1])) --end;

  std::u16string list;
  list.reserve(end + 2);
  bool lastIsBar = false;
  bool lastTwoAreBars = false;
  for (const char16_t c : fileFilter.substr(0, end)) {
    // A text that already ends in two bars ends in two NULs and gets no closing pair: u"a|b||"
    // gives a\0b\0\0.
    lastTwoAreBars = lastIsBar && c == u'|';
    lastIsBar = c == u'|';
    list.push_back(lastIsBar ? u'\0' : c);
  }
  if (!list.empty() && !lastTwoAreBars) list.append(2, u'\0');
  return list;
}

}  // namespace moxilo
