/*
 * Builds both engine paths by plain string concatenation; the per-user folder name comes from a
 * hash folded over every byte of the image.
 */
#include "skin/skin_engine_location.h"

#include <cstdint>
#include <cwchar>
#include <iterator>

namespace moxilo {

std::wstring skinEngineFilePath(std::wstring_view runDirectory) {
  std::wstring path(runDirectory);
  path += L'\\';
  path += kSkinEngineWideFileName;
  return path;
}

std::wstring perUserSkinEngineFolder(std::wstring_view localAppData, ByteSpan image) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const std::uint8_t byte : image) {
    hash = (hash ^ byte) * 0x100000001B3ull;
  }
  wchar_t name[32];
  // The %016llx format zero-pads, so the name always carries exactly 16 hex digits.
  std::swprintf(name, std::size(name), L"engine-%016llx", static_cast<unsigned long long>(hash));
  std::wstring folder(localAppData);
  folder += L"\\Moxilo\\";
  folder += name;
  return folder;
}

}  // namespace moxilo
