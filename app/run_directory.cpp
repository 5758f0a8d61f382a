/*
 * Cuts a program path at its last backslash to get the folder that holds the program.
 */
#include "app/run_directory.h"

namespace moxilo {

std::wstring runDirectoryOf(std::wstring_view programPath) {
  const std::size_t cut = programPath.rfind(L'\\');
  if (cut == std::wstring_view::npos) return {};
  return std::wstring(programPath.substr(0, cut));
}

}  // namespace moxilo
