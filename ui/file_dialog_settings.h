#pragma once
// The design settings of the shared file dialog component.
#include <string>

namespace moxilo {

struct FileDialogSettings {
  std::string fileFilter;
  std::u16string wideFileFilter;  // the same in UTF-16
  int initialFilter = 0;
  bool fileMustExist = false;
  bool promptOverwrite = false;
  bool pathMustExist = false;
};

}  // namespace moxilo
