#pragma once
// The filter list of the file dialogs, built from the component's filter text.
#include <string>
#include <string_view>

namespace moxilo {

// u"jpg|*.jpg|gif|*.gif" becomes u"jpg\0*.jpg\0gif\0*.gif\0\0": trailing white
// space dropped, every vertical bar a NUL, closed by an empty string. An empty
// (or all white) filter gives an empty list, meaning none.
std::u16string buildFilterList(std::u16string_view fileFilter);

}  // namespace moxilo
