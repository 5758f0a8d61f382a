#pragma once
// The design settings of the shared file dialog component.
#include <string>

namespace moxilo {

struct FileDialogSettings {
  std::string fileFilter;
  int initialFilter = 0;
  bool fileMustExist = false;
  bool promptOverwrite = false;
  bool pathMustExist = false;
};

}  // namespace moxilo
