// Several first starts at once in one fresh folder, on a busy machine: each
// writes or finds the engine beside the program while the others load it.
#include "driver.h"
// driver.h brings windows.h, which psapi.h needs first.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dialog_helpers.h"
#include "machine_load.h"
#include "skin_test_support.h"

namespace e2e {
namespace {

// Programs started together in each round.
constexpr int kProgramsAtOnce = 6;
// Rounds in the regular run, a minute or two on a busy machine; a fault that
// shows once in a hundred starts wants MOXILO_STRESS_ROUNDS=30 or more.
constexpr int kRegularRounds = 4;
// Six starts on a loaded machine take seconds each under Wine.
constexpr auto kStartTimeout = 60s;

int roundsWanted() {
  const char* value = std::getenv("MOXILO_STRESS_ROUNDS");
  const int rounds = value == nullptr ? 0 : std::atoi(value);
  return rounds > 0 ? rounds : kRegularRounds;
}

// The folder of one round, removed after its programs have ended.
struct RoundFolder {
  fs::path path = freshFolder();
  ~RoundFolder() { removeFolder(path); }
};

// How a program that did not come up ended: the text of its box, or its exit.
std::string whyNotUp(const Moxilo& app) {
  if (HWND box = app.messageBox()) {
    const std::string text = messageBoxText(box);
    pressButton(box, IDOK);
    return "message box: " + text;
  }
  if (const std::optional<DWORD> code = app.waitForExit(0ms)) return "ended with " + std::to_string(*code);
  return "no window yet";
}

// Every program comes up skinned with the engine beside it, none shows an
// error, all exit with 0, and the engine is whole and the only file written.
TEST(SimultaneousStarts, FirstStartsInOneFolderAllComeUpSkinnedOnABusyMachine) {
  const std::string engine = readFile(builtEngine());
  ASSERT_FALSE(engine.empty()) << builtEngine();
  const int rounds = roundsWanted();
  const MachineLoad load;
  int starts = 0;
  for (int round = 1; round <= rounds && !HasFailure(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + ", after " + std::to_string(starts) + " starts");
    const RoundFolder folder;
    std::vector<std::unique_ptr<Moxilo>> programs;
    for (int n = 0; n < kProgramsAtOnce; ++n) {
      programs.push_back(std::make_unique<Moxilo>(
          Moxilo::Options{.waitForMainWindow = false, .sharedFolder = folder.path}));
    }
    starts += kProgramsAtOnce;
    const fs::path besideProgram = folder.path / L"SkinH_EL.dll";
    for (int n = 0; n < kProgramsAtOnce; ++n) {
      SCOPED_TRACE("program " + std::to_string(n + 1));
      Moxilo& app = *programs[n];
      if (!app.awaitMainWindow(kStartTimeout)) {
        ADD_FAILURE() << "MainWindow did not appear: " << whyNotUp(app);
        continue;
      }
      EXPECT_TRUE(showsEngineShadow(app, kStartTimeout)) << "not skinned";
      const std::vector<fs::path> engines = loadedEngines(app.pid());
      EXPECT_TRUE(engines.size() == 1 && fs::equivalent(engines[0], besideProgram))
          << engines.size() << " engines loaded, the first from " << (engines.empty() ? fs::path() : engines[0]);
      EXPECT_EQ(app.messageBox(), nullptr);
    }
    for (const auto& app : programs) {
      if (app->mainWindow() != nullptr) PostMessageW(app->mainWindow(), WM_CLOSE, 0, 0);
    }
    for (const auto& app : programs) EXPECT_EQ(app->waitForExit(kStartTimeout), std::optional<DWORD>(0));
    EXPECT_TRUE(readFile(besideProgram) == engine) << "the engine is not whole";
    EXPECT_EQ(namesIn(folder.path), (std::vector<std::string>{"SkinH_EL.dll", "moxilo.exe"}));
  }
  std::printf("%d programs started, %d at a time\n", starts, kProgramsAtOnce);
}

}  // namespace
}  // namespace e2e
