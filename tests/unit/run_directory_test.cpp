#include "app/run_directory.h"

#include <gtest/gtest.h>

namespace moxilo {
namespace {

// A UTF-16 path has no trail bytes: every backslash separates, and any
// character of a folder's name stays as it is.
TEST(RunDirectory, WidePathCutsAtTheLastBackslash) {
  struct Case {
    const char* name;
    std::wstring path;
    std::wstring want;
  };
  const Case cases[] = {
      {"ordinary folder", L"D:\\Tools\\avatar.exe", L"D:\\Tools"},
      {"drive root", L"C:\\avatar.exe", L"C:"},
      {"no separator", L"avatar.exe", L""},
      {"names outside every code page", L"D:\\\u56FE\u7247 Jos\u00E9 \uD55C\uAE00 \U0001F600\\moxilo.exe",
       L"D:\\\u56FE\u7247 Jos\u00E9 \uD55C\uAE00 \U0001F600"},
      {"0x955C in UTF-16 is one unit", L"D:\\\u955C\\a.exe", L"D:\\\u955C"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(runDirectoryOf(c.path), c.want) << c.name;
  }
}

// A path of 260 bytes or more leaves no room for the terminator: it must be
// refused, never cut and taken for the program's folder.
TEST(RunDirectory, ProgramPathOfTheBuffersSizeDoesNotFit) {
  EXPECT_TRUE(programPathFits(1, kProgramPathCapacity));
  EXPECT_TRUE(programPathFits(kProgramPathCapacity - 1, kProgramPathCapacity)) << "259 bytes and the terminator";
  EXPECT_FALSE(programPathFits(kProgramPathCapacity, kProgramPathCapacity)) << "no room for the terminator";
  EXPECT_FALSE(programPathFits(kProgramPathCapacity + 1, kProgramPathCapacity));
}

}  // namespace
}  // namespace moxilo
