#include "app/run_directory.h"

namespace moxilo {

std::string runDirectoryOf(std::string_view programPath, LeadByteTest isLeadByte) {
  std::size_t cut = std::string_view::npos;
  for (std::size_t i = 0; i < programPath.size(); ++i) {
    const auto byte = static_cast<unsigned char>(programPath[i]);
    if (isLeadByte(byte) && i + 1 < programPath.size()) {
      ++i;  // the trail byte belongs to this character
    } else if (byte == '\\') {
      cut = i;
    }
  }
  if (cut == std::string_view::npos) return {};
  return std::string(programPath.substr(0, cut));
}

std::wstring runDirectoryOf(std::wstring_view programPath) {
  const std::size_t cut = programPath.rfind(L'\\');
  if (cut == std::wstring_view::npos) return {};
  return std::wstring(programPath.substr(0, cut));
}

}  // namespace moxilo
