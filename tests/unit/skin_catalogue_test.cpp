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
    const wchar_t* runDirectory;
    const wchar_t* path;
  } cases[] = {
      {L"D:\\Tools", L"D:\\Tools\\SkinH_EL.dll"},
      {L"C:", L"C:\\SkinH_EL.dll"},  // a drive root: one backslash, no doubling
      {L"", L"\\SkinH_EL.dll"},
      {L"D:\\\u56FE\u7247 \U0001F600", L"D:\\\u56FE\u7247 \U0001F600\\SkinH_EL.dll"},  // any name as it is
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(skinEngineFilePath(c.runDirectory) == c.path) << "case " << (&c - cases);
  }
}

// The user's folder for an engine: one per image, the same for the same bytes.
TEST(SkinEngineLocation, UserFolderIsNamedByAHashOfTheImage) {
  const ByteBuffer image = {'M', 'Z', 0x90, 0x00, 0x03};
  ByteBuffer changed = image;
  changed[2] ^= 0x01;
  const std::wstring_view local = L"C:\\Users\\u\\AppData\\Local";
  const std::wstring folder = perUserSkinEngineFolder(local, image);
  const std::wstring prefix = L"C:\\Users\\u\\AppData\\Local\\Moxilo\\engine-";
  ASSERT_TRUE(folder.substr(0, prefix.size()) == prefix);
  const std::wstring digits = folder.substr(prefix.size());
  EXPECT_EQ(digits.size(), 16u);
  EXPECT_EQ(digits.find_first_not_of(L"0123456789abcdef"), std::wstring::npos);
  EXPECT_TRUE(perUserSkinEngineFolder(local, image) == folder);
  EXPECT_FALSE(perUserSkinEngineFolder(local, changed) == folder);
  EXPECT_FALSE(perUserSkinEngineFolder(local, ByteSpan(image).first(4)) == folder);
  // The empty image: the hash's offset basis, as FNV-1a defines it.
  EXPECT_TRUE(perUserSkinEngineFolder(L"X:", {}) == L"X:\\Moxilo\\engine-cbf29ce484222325");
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
