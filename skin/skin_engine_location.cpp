#include "skin/skin_engine_location.h"

#include <cstdint>
#include <cstdio>

namespace moxilo {

std::string skinEngineFilePath(std::string_view runDirectory) {
  std::string path(runDirectory);
  path += '\\';
  path += kSkinEngineFileName;
  return path;
}

std::string perUserSkinEngineFolder(std::string_view localAppData, ByteSpan image) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const std::uint8_t byte : image) {
    hash = (hash ^ byte) * 0x100000001B3ull;
  }
  char name[32];
  std::snprintf(name, sizeof name, "engine-%016llx", static_cast<unsigned long long>(hash));
  std::string folder(localAppData);
  folder += "\\Moxilo\\";
  folder += name;
  return folder;
}

}  // namespace moxilo
