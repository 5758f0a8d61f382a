// Faults made for real by tools/ci/with_fault_mounts.sh, which runs only
// these suites: a small disk that fills up and a read-only folder. Save on such
// a disk says so and keeps the old file; a program in such a folder still
// starts skinned, with the engine from the user's own folder, and where that
// cannot be had either, takes no engine from a folder on PATH.
#include "driver.h"
// driver.h brings windows.h, which psapi.h and shlobj.h need first.
#include <gtest/gtest.h>
#include <psapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdlib>

#include "dialog_helpers.h"
#include "skin/skin_engine_location.h"
#include "skin_test_support.h"

namespace e2e {
namespace {

constexpr size_t kAvatarFileSize = 53'094;

// A folder the fault script made, in Windows form.
fs::path faultFolder(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr || *value == '\0') {
    throw std::runtime_error(std::string(variable) + " is not set: run through tools/ci/with_fault_mounts.sh");
  }
  return fs::path(wide(value));
}

ULONGLONG freeBytes(const fs::path& folder) {
  ULARGE_INTEGER available{};
  GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr);
  return available.QuadPart;
}

// Fills the disk of `file` with it, so that `room` bytes stay free.
void fillLeaving(const fs::path& file, ULONGLONG room) {
  const ULONGLONG free = freeBytes(file.parent_path());
  ASSERT_GT(free, room) << "the disk is too small";
  writeFile(file, std::string(static_cast<size_t>(free - room), 'f'));
  ASSERT_LE(freeBytes(file.parent_path()), room);
}

// The one engine the program loaded is `file`.
::testing::AssertionResult loadedFrom(const Moxilo& app, const fs::path& file) {
  const std::vector<fs::path> engines = loadedEngines(app.pid());
  if (engines.size() != 1) return ::testing::AssertionFailure() << engines.size() << " engines loaded";
  std::error_code ec;
  if (!fs::equivalent(engines[0], file, ec)) {
    return ::testing::AssertionFailure() << "loaded from " << engines[0] << ", want " << file;
  }
  return ::testing::AssertionSuccess();
}

// The user's copy of this build's engine, as the program names it.
fs::path perUserEngine() {
  wchar_t localAppData[MAX_PATH];
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, localAppData))) {
    return {};
  }
  const std::string image = readFile(builtEngine());
  const moxilo::ByteSpan bytes(reinterpret_cast<const std::uint8_t*>(image.data()), image.size());
  const std::wstring folder = moxilo::perUserSkinEngineFolder(localAppData, bytes);
  return fs::path(moxilo::skinEngineFilePath(folder));
}

void removeFile(const fs::path& file) {
  SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(file.c_str());
}

ULONGLONG writeTimeOf(const fs::path& file) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data)) return 0;
  return (ULONGLONG{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
}

void closeNormally(const Moxilo& app) {
  PostMessageW(app.mainWindow(), WM_CLOSE, 0, 0);
  EXPECT_EQ(app.waitForExit(), std::optional<DWORD>(0));
}

// MainWindow with the photo opened.
struct WithPhoto {
  Moxilo app;
  WithPhoto() {
    openThrough(app, placeFixture(app, "photo.jpg", "photo.jpg"));
    app.waitIdle();
  }
};

// The save went nowhere: the box, the old file, the folder's names, and a save
// elsewhere afterwards works.
void expectGoesOnAndSavesElsewhere(const Moxilo& app) {
  EXPECT_EQ(app.messageBox(), nullptr);
  EXPECT_TRUE(IsWindowEnabled(app.mainWindow()));
  const fs::path elsewhere = app.folder() / L"elsewhere.bmp";
  saveThrough(app, elsewhere);
  EXPECT_EQ(app.messageBox(), nullptr);
  EXPECT_EQ(readFile(elsewhere).size(), kAvatarFileSize);
}

TEST(MountedSaveFaults, DiskThatFillsDuringTheWriteKeepsTheOldFile) {
  WithPhoto run;
  const fs::path disk = faultFolder("MOXILO_FAULT_DISK");
  const fs::path target = disk / L"avatar.bmp";
  const std::string old = "the avatar saved before";
  writeFile(target, old);
  // Room for the first pages of the avatar, not for all of it.
  ASSERT_NO_FATAL_FAILURE(fillLeaving(disk / L"filler", 16 * 1024));
  const std::vector<std::string> names = namesIn(disk);

  saveThrough(run.app, target);
  const ShownBox shown = answerMessageBox(run.app);
  EXPECT_EQ(shown.text, notSavedText(target, utf8Text(u8"磁盘空间不足。")));
  EXPECT_EQ(shown.caption, utf8Text(u8"错误"));
  EXPECT_EQ(readFile(target), old);
  EXPECT_EQ(namesIn(disk), names) << "no stray file";
  expectGoesOnAndSavesElsewhere(run.app);

  // With room again, the same target takes the avatar.
  removeFile(disk / L"filler");
  saveThrough(run.app, target);
  EXPECT_EQ(run.app.messageBox(), nullptr);
  EXPECT_EQ(readFile(target).size(), kAvatarFileSize);
  EXPECT_EQ(namesIn(disk), std::vector<std::string>{"avatar.bmp"});
  removeFile(target);
}

TEST(MountedSaveFaults, ReadOnlyFolderKeepsTheOldFileAndTakesNoNewOne) {
  WithPhoto run;
  const fs::path writable = faultFolder("MOXILO_FAULT_WRITABLE");
  const fs::path readOnly = faultFolder("MOXILO_FAULT_READ_ONLY");
  const std::string old = "the avatar saved before";
  writeFile(writable / L"avatar.bmp", old);
  const std::vector<std::string> names = namesIn(readOnly);

  for (const wchar_t* name : {L"avatar.bmp", L"new.bmp"}) {
    SCOPED_TRACE(utf8(name));
    const fs::path target = readOnly / name;
    saveThrough(run.app, target);
    const ShownBox shown = answerMessageBox(run.app);
    EXPECT_EQ(shown.text, notSavedText(target, utf8Text(u8"没有写入的权限。")));
    EXPECT_EQ(shown.caption, utf8Text(u8"错误"));
    EXPECT_EQ(readFile(readOnly / L"avatar.bmp"), old);
    EXPECT_EQ(namesIn(readOnly), names) << "no stray file";
  }
  expectGoesOnAndSavesElsewhere(run.app);
  removeFile(writable / L"avatar.bmp");
}

// The program copied into a folder it may not write: the engine goes to the
// user's folder and is loaded from there; a later start uses that copy as it is.
TEST(MountedEngineFaults, ReadOnlyProgramFolderLoadsTheEngineFromTheUsersFolder) {
  const fs::path perUser = perUserEngine();
  ASSERT_FALSE(perUser.empty());
  removeFile(perUser);
  const Moxilo::Options inReadOnlyFolder{.parent = faultFolder("MOXILO_FAULT_WRITABLE"),
                                         .parentSeenAs = faultFolder("MOXILO_FAULT_READ_ONLY")};
  const std::string engine = readFile(builtEngine());
  ULONGLONG written = 0;
  {
    Moxilo app(inReadOnlyFolder);
    EXPECT_TRUE(loadedFrom(app, perUser));
    EXPECT_TRUE(readFile(perUser) == engine) << "the user's copy differs from the built engine";
    EXPECT_EQ(namesIn(app.runFolder()), std::vector<std::string>{"moxilo.exe"});
    EXPECT_TRUE(showsEngineShadow(app)) << "not skinned";
    // About runs the deployment again and is skinned too.
    HWND about = openAboutWindow(app);
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(closeAboutWindow(app, about));
    closeNormally(app);
    written = writeTimeOf(perUser);
  }
  {
    Moxilo app(inReadOnlyFolder);
    EXPECT_TRUE(loadedFrom(app, perUser));
    EXPECT_EQ(writeTimeOf(perUser), written) << "an intact copy is not rewritten";
    closeNormally(app);
  }
  // A damaged copy (cut short) is replaced by the whole image.
  writeFile(perUser, engine.substr(0, engine.size() / 2));
  {
    Moxilo app(inReadOnlyFolder);
    EXPECT_TRUE(loadedFrom(app, perUser));
    EXPECT_TRUE(readFile(perUser) == engine);
    closeNormally(app);
  }
}

// A library that is there, however broken, is the one used: no copy is made
// and the start fails as before.
TEST(MountedEngineFaults, ZeroByteEngineInAReadOnlyFolderIsStillFatal) {
  const fs::path perUser = perUserEngine();
  ASSERT_FALSE(perUser.empty());
  removeFile(perUser);
  Moxilo app({.prepare = [](const fs::path& folder) { writeFile(folder / L"SkinH_EL.dll", ""); },
              .waitForMainWindow = false,
              .parent = faultFolder("MOXILO_FAULT_WRITABLE"),
              .parentSeenAs = faultFolder("MOXILO_FAULT_READ_ONLY")});
  expectBindingFailure(app, u8"SkinH_AttachRes");
  EXPECT_EQ(readFile(app.runFolder() / L"SkinH_EL.dll"), "");
  EXPECT_FALSE(fs::exists(perUser));
}

// A disk with room for only part of the engine, wherever the write stops:
// what was written is removed, under its temporary name as under the final
// one, and the user's copy serves; the next start with room writes the engine
// whole.
TEST(MountedEngineFaults, DiskWithRoomForPartOfTheEngineFallsBackAndLaterWritesItWhole) {
  const fs::path perUser = perUserEngine();
  ASSERT_FALSE(perUser.empty());
  const fs::path disk = faultFolder("MOXILO_FAULT_DISK");
  const std::string engine = readFile(builtEngine());
  const fs::path filler = disk / L"filler";
  const ULONGLONG freeAtStart = freeBytes(disk);
  constexpr ULONGLONG kFewPages = 16 * 1024;
  const struct {
    const char* what;
    ULONGLONG room;
  } cases[] = {{"room for a few pages", kFewPages},
               {"room for half", engine.size() / 2},
               {"room for all but the last pages", engine.size() - kFewPages}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    removeFile(perUser);
    {
      Moxilo app({.prepare = [&](const fs::path&) { fillLeaving(filler, c.room); }, .parent = disk});
      EXPECT_TRUE(loadedFrom(app, perUser));
      EXPECT_EQ(namesIn(app.folder()), std::vector<std::string>{"moxilo.exe"}) << "the part was removed";
      EXPECT_TRUE(readFile(perUser) == engine);
      closeNormally(app);
      removeFile(filler);
    }
    // Wine lets go of an ended program's files a moment after it ends; until
    // then the removed copy of the program still takes its room on the disk.
    ASSERT_TRUE(waitUntil([&] { return freeBytes(disk) >= freeAtStart; })) << "the disk did not free its room";
  }
  {
    Moxilo app({.parent = disk});
    const fs::path besideProgram = app.folder() / L"SkinH_EL.dll";
    EXPECT_TRUE(loadedFrom(app, besideProgram));
    EXPECT_TRUE(readFile(besideProgram) == engine);
    EXPECT_EQ(namesIn(app.folder()), (std::vector<std::string>{"SkinH_EL.dll", "moxilo.exe"}));
    closeNormally(app);
  }
}

// While a file holds the name of its folder, the user's copy cannot be made.
// Afterwards neither the file nor a copy is left.
class UsersCopyBlocked {
 public:
  explicit UsersCopyBlocked(const fs::path& copy) : folder_(copy.parent_path()) {
    removeFile(copy);
    RemoveDirectoryW(folder_.c_str());
    CreateDirectoryW(folder_.parent_path().c_str(), nullptr);
    writeFile(folder_, "not a folder");
  }
  ~UsersCopyBlocked() { removeFile(folder_); }
  UsersCopyBlocked(const UsersCopyBlocked&) = delete;
  UsersCopyBlocked& operator=(const UsersCopyBlocked&) = delete;

 private:
  fs::path folder_;
};

// A working engine, the built one, in a folder of its own.
struct PlantedEngine {
  fs::path folder = freshFolder();
  PlantedEngine() { writeFile(folder / L"SkinH_EL.dll", readFile(builtEngine())); }
  ~PlantedEngine() { removeFolder(folder); }
};

// Nothing beside the program (a read-only folder) and no user's copy: the
// engine's bare name is searched for, which by default would go on to the
// folders on PATH, where anyone who can write one may have put a library of
// that name. The program takes none from there and ends as when no engine can
// be had.
TEST(MountedLibrarySearch, EngineInAFolderOnPathIsNeverLoaded) {
  const fs::path perUser = perUserEngine();
  ASSERT_FALSE(perUser.empty());
  const UsersCopyBlocked blocked(perUser);
  const PlantedEngine planted;
  const Moxilo app({.waitForMainWindow = false,
                    .parent = faultFolder("MOXILO_FAULT_WRITABLE"),
                    .parentSeenAs = faultFolder("MOXILO_FAULT_READ_ONLY"),
                    .folderOnPath = planted.folder});
  ASSERT_TRUE(waitUntil([&] {
    return app.messageBox() != nullptr || !app.running() || !loadedEngines(app.pid()).empty();
  }));
  ASSERT_EQ(loadedEngines(app.pid()), std::vector<fs::path>{});
  expectBindingFailure(app, u8"SkinH_AttachRes");
  EXPECT_EQ(namesIn(app.runFolder()), std::vector<std::string>{"moxilo.exe"});
  EXPECT_FALSE(fs::exists(perUser));
}

}  // namespace
}  // namespace e2e
