#include "skin/skin_engine_location.h"

#include <cstdint>
#include <cstdio>

namespace moxilo {
namespace {

// The same paths as narrow or wide text: every part but the folder given is ASCII.
template <typename Char>
std::basic_string<Char> ascii(std::string_view text) {
  return std::basic_string<Char>(text.begin(), text.end());
}

template <typename Char>
std::basic_string<Char> filePathIn(std::basic_string_view<Char> runDirectory) {
  std::basic_string<Char> path(runDirectory);
  path += Char('\\');
  path += ascii<Char>(kSkinEngineFileName);
  return path;
}

template <typename Char>
std::basic_string<Char> perUserFolderIn(std::basic_string_view<Char> localAppData, ByteSpan image) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const std::uint8_t byte : image) {
    hash = (hash ^ byte) * 0x100000001B3ull;
  }
  char name[32];
  std::snprintf(name, sizeof name, "engine-%016llx", static_cast<unsigned long long>(hash));
  std::basic_string<Char> folder(localAppData);
  folder += ascii<Char>("\\Moxilo\\");
  folder += ascii<Char>(name);
  return folder;
}

}  // namespace

std::string skinEngineFilePath(std::string_view runDirectory) { return filePathIn(runDirectory); }

std::wstring skinEngineFilePath(std::wstring_view runDirectory) { return filePathIn(runDirectory); }

std::string perUserSkinEngineFolder(std::string_view localAppData, ByteSpan image) {
  return perUserFolderIn(localAppData, image);
}

std::wstring perUserSkinEngineFolder(std::wstring_view localAppData, ByteSpan image) {
  return perUserFolderIn(localAppData, image);
}

}  // namespace moxilo
