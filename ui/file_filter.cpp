#include "ui/file_filter.h"

namespace moxilo {
namespace {

// Trail bytes are never below 0x40, so white space at the end is always whole.
template <typename Char>
bool isTrailingSpace(Char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// `isLeadByte` of a unit: its character takes this unit and the next.
template <typename Char, typename LeadTest>
std::basic_string<Char> filterListOf(std::basic_string_view<Char> fileFilter, LeadTest isLeadByte) {
  std::size_t end = fileFilter.size();
  while (end > 0 && isTrailingSpace(fileFilter[end - 1])) --end;

  std::basic_string<Char> list;
  list.reserve(end + 2);
  bool lastIsBar = false;
  bool lastTwoAreBars = false;
  for (std::size_t i = 0; i < end;) {
    const Char c = fileFilter[i];
    if (isLeadByte(c) && i + 1 < end) {
      list.append(fileFilter.substr(i, 2));
      lastTwoAreBars = lastIsBar = false;
      i += 2;
      continue;
    }
    lastTwoAreBars = lastIsBar && c == '|';
    lastIsBar = c == '|';
    list.push_back(lastIsBar ? Char('\0') : c);
    ++i;
  }
  if (!list.empty() && !lastTwoAreBars) list.append(2, Char('\0'));
  return list;
}

}  // namespace

std::string buildFilterList(std::string_view fileFilter, LeadByteTest isLeadByte) {
  return filterListOf(fileFilter, [isLeadByte](char c) { return isLeadByte(static_cast<unsigned char>(c)); });
}

std::u16string buildFilterList(std::u16string_view fileFilter) {
  return filterListOf(fileFilter, [](char16_t) { return false; });
}

}  // namespace moxilo
