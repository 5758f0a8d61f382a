// The built-in skin catalogue's number rule, the engine file's path, and the
// skin files that the program embeds.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "skin/skin_catalogue.h"
#include "skin/skin_engine_location.h"
#include "skin/skin_resource_ids.h"

namespace moxilo {
namespace {

TEST(SkinCatalogue, NumbersOneToThirtyThreeSelectTheirOwnResource) {
  std::set<int> ids;
  for (int n = 1; n <= kBuiltInSkinCount; ++n) {
    const std::optional<int> id = skinResourceId(n);
    ASSERT_TRUE(id) << "skin " << n;
    EXPECT_EQ(*id, MOXILO_SKIN_ID_BASE + n) << "skin " << n;
    EXPECT_NE(*id, MOXILO_SKIN_ENGINE_IMAGE_ID) << "skin " << n;
    ids.insert(*id);
  }
  EXPECT_EQ(ids.size(), 33u);
}

TEST(SkinCatalogue, NumbersOutsideTheRangeSelectNothing) {
  for (const int n : {0, -1, 34, 35, -33, INT_MIN, INT_MAX}) {
    EXPECT_FALSE(skinResourceId(n)) << "skin number " << n;
  }
}

TEST(SkinEngineLocation, PathIsRunDirectoryPlusBackslashAndName) {
  const struct {
    const char* runDirectory;
    const char* path;
  } cases[] = {
      {"D:\\Tools", "D:\\Tools\\SkinH_EL.dll"},
      {"C:", "C:\\SkinH_EL.dll"},  // a drive root: one backslash, no doubling
      {"", "\\SkinH_EL.dll"},
      // A GBK name whose trail byte is 0x5C stays as it is.
      {"C:\\\xB1\x5C", "C:\\\xB1\x5C\\SkinH_EL.dll"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(skinEngineFilePath(c.runDirectory), c.path) << "run directory \"" << c.runDirectory << "\"";
  }
}

// The wide paths that the Windows side uses are the narrow ones, character for character.
TEST(SkinEngineLocation, WidePathsAreTheNarrowOnes) {
  EXPECT_EQ(skinEngineFilePath(std::wstring_view(L"D:\\\u56FE\u7247 \U0001F600")),
            L"D:\\\u56FE\u7247 \U0001F600\\SkinH_EL.dll");
  EXPECT_EQ(skinEngineFilePath(std::wstring_view(L"C:")), L"C:\\SkinH_EL.dll");
  const ByteBuffer image = {'M', 'Z', 0x90, 0x00, 0x03};
  const std::string narrow = perUserSkinEngineFolder("X:", image);
  EXPECT_EQ(perUserSkinEngineFolder(std::wstring_view(L"X:"), image), std::wstring(narrow.begin(), narrow.end()));
}

// The user's folder for an engine: one per image, the same for the same bytes.
TEST(SkinEngineLocation, UserFolderIsNamedByAHashOfTheImage) {
  const ByteBuffer image = {'M', 'Z', 0x90, 0x00, 0x03};
  ByteBuffer changed = image;
  changed[2] ^= 0x01;
  const std::string folder = perUserSkinEngineFolder("C:\\Users\\u\\AppData\\Local", image);
  const std::string prefix = "C:\\Users\\u\\AppData\\Local\\Moxilo\\engine-";
  ASSERT_EQ(folder.substr(0, prefix.size()), prefix);
  const std::string digits = folder.substr(prefix.size());
  EXPECT_EQ(digits.size(), 16u) << digits;
  EXPECT_EQ(digits.find_first_not_of("0123456789abcdef"), std::string::npos) << digits;
  EXPECT_EQ(perUserSkinEngineFolder("C:\\Users\\u\\AppData\\Local", image), folder);
  EXPECT_NE(perUserSkinEngineFolder("C:\\Users\\u\\AppData\\Local", changed), folder);
  EXPECT_NE(perUserSkinEngineFolder("C:\\Users\\u\\AppData\\Local", ByteSpan(image).first(4)), folder);
  // The empty image: the hash's offset basis, as FNV-1a defines it.
  EXPECT_EQ(perUserSkinEngineFolder("X:", {}), "X:\\Moxilo\\engine-cbf29ce484222325");
}

// What the resource script embeds: resources/skins/skinNN.she for NN = 01..33.
TEST(BuiltInSkins, AreThirtyThreeDistinctSkinFiles) {
  const std::string magic("\x2E\x53\x48\x45\x00\x03", 6);
  std::set<std::string> contents;
  for (int n = 1; n <= kBuiltInSkinCount; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "/resources/skins/skin%02d.she", n);
    std::ifstream file(std::string(MOXILO_SOURCE_DIR) + name, std::ios::binary);
    ASSERT_TRUE(file) << name;
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    EXPECT_EQ(bytes.substr(0, 6), magic) << name;
    contents.insert(bytes);
  }
  EXPECT_EQ(contents.size(), 33u);
}

}  // namespace
}  // namespace moxilo
