// Starts moxilo.exe many times, each from a fresh folder as an end-to-end test
// does (so every start writes its skin engine first), and reports how each
// start went: MainWindow shown and the program's exit code after closing it, or
// the program ended before MainWindow, with its exit code and when. Prints the
// time to MainWindow (median, 99th percentile, maximum) and every start that
// did not show it.
//   tools/wine/run_program.sh <build>/wine <build>/start_repeat.exe [starts]
// or: cmake --build <build> --target run_start_repeat
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/first_window_win.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

enum class Outcome { Shown, EndedBefore, NeverShown, NotStarted };

struct Start {
  Outcome outcome = Outcome::NotStarted;
  double milliseconds = 0;  // to MainWindow, or to the end of a program that showed none
  DWORD exitCode = 0;       // after closing MainWindow, or of the early end
};

DWORD exitCodeOf(HANDLE process) {
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  return code;
}

Start startOnce(const fs::path& program, const fs::path& folder) {
  Start result;
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path exe = folder / L"moxilo.exe";
  if (!CopyFileW(program.c_str(), exe.c_str(), FALSE)) return result;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + exe.wstring() + L"\"";
  const auto start = Clock::now();
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                      &startup, &process)) {
    return result;
  }
  const auto elapsed = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
  HWND mainWindow = nullptr;
  result.outcome = Outcome::NeverShown;
  const auto deadline = start + std::chrono::seconds(20);
  while (Clock::now() < deadline) {
    mainWindow = bench_support::shownMainWindow(process.dwProcessId);
    if (mainWindow != nullptr) {
      result.outcome = Outcome::Shown;
      result.milliseconds = elapsed();
      break;
    }
    if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) {
      result.outcome = Outcome::EndedBefore;
      result.milliseconds = elapsed();
      result.exitCode = exitCodeOf(process.hProcess);
      break;
    }
  }
  if (mainWindow != nullptr) PostMessageW(mainWindow, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0) {
    if (result.outcome == Outcome::Shown) result.exitCode = exitCodeOf(process.hProcess);
  } else {
    TerminateProcess(process.hProcess, 0xDEAD);
    WaitForSingleObject(process.hProcess, 10000);
    if (result.outcome == Outcome::Shown) result.exitCode = 0xDEAD;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return result;
}

double percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const std::size_t index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[index];
}

void report(int starts, const std::vector<double>& shownTimes, const std::map<DWORD, int>& closedCodes,
            int failed) {
  std::printf("%s build: %d starts, %zu showed MainWindow, %d did not or ended with a code other than 0\n",
              sizeof(void*) == 4 ? "i686" : "x86_64", starts, shownTimes.size(), failed);
  for (const auto& [code, count] : closedCodes) {
    std::printf("  exit code 0x%08lX after closing MainWindow: %d\n", static_cast<unsigned long>(code), count);
  }
  if (!shownTimes.empty()) {
    std::printf("  start to MainWindow: median %.1f ms, 99th percentile %.1f ms, maximum %.1f ms\n",
                percentile(shownTimes, 0.5), percentile(shownTimes, 0.99),
                *std::max_element(shownTimes.begin(), shownTimes.end()));
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int starts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
  const fs::path program = bench_support::folderOfThisProgram() / L"moxilo.exe";
  const fs::path work = fs::temp_directory_path() / (L"moxilo-start-repeat-" + std::to_wstring(GetCurrentProcessId()));
  std::vector<Start> results;
  std::map<DWORD, int> closedCodes;
  std::vector<double> shownTimes;
  int failed = 0;
  for (int i = 0; i < starts; ++i) {
    const fs::path folder = work / std::to_wstring(i);
    const Start start = startOnce(program, folder);
    results.push_back(start);
    if (start.outcome == Outcome::Shown) {
      shownTimes.push_back(start.milliseconds);
      ++closedCodes[start.exitCode];
      if (start.exitCode != 0) ++failed;
    } else {
      ++failed;
      const char* what = start.outcome == Outcome::EndedBefore ? "ended before MainWindow"
                         : start.outcome == Outcome::NeverShown ? "no MainWindow within 20 s"
                                                                 : "could not be started";
      std::printf("start %d: %s after %.1f ms, exit code 0x%08lX\n", i + 1, what, start.milliseconds,
                  static_cast<unsigned long>(start.exitCode));
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    // The figures so far, now and then, so that a long run cut short still says something.
    if ((i + 1) % 50 == 0 || i + 1 == starts) report(i + 1, shownTimes, closedCodes, failed);
  }
  std::error_code ec;
  fs::remove_all(work, ec);
  return failed == 0 ? 0 : 1;
}
