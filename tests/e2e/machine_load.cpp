/*
 * MachineLoad loads the machine by starting a second copy of the running driver with the busy-loop
 * flag; main checks isBusyLoopRun before GoogleTest starts, so that copy only runs runBusyLoops.
 * The child lives as long as the MachineLoad, and its destructor ends it and waits for it.
 */
#include "machine_load.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace e2e {
namespace {

constexpr char kBusyLoopFlag[] = "--busy-loops";

}  // namespace

MachineLoad::MachineLoad() {
  wchar_t driver[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, driver, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) throw std::runtime_error("cannot find the driver");
  // Widens the flag char by char, leaving out the array's terminating null.
  const std::wstring flag(std::begin(kBusyLoopFlag), std::end(kBusyLoopFlag) - 1);
  std::wstring commandLine = L"\"" + std::wstring(driver) + L"\" " + flag;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessW(driver, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process_)) {
    throw std::runtime_error("cannot start the busy loops");
  }
}

MachineLoad::~MachineLoad() {
  // The wait lets the spinning process end before the destructor returns.
  TerminateProcess(process_.hProcess, 0);
  WaitForSingleObject(process_.hProcess, INFINITE);
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

bool isBusyLoopRun(int argc, char** argv) { return argc == 2 && std::strcmp(argv[1], kBusyLoopFlag) == 0; }

void runBusyLoops() {
  static std::atomic<unsigned long long> spins{0};
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> loops;
  // Starts at 1 because the calling thread spins on the last core.
  for (unsigned core = 1; core < cores; ++core) {
    loops.emplace_back([] {
      for (;;) spins.fetch_add(1, std::memory_order_relaxed);
    });
  }
  for (;;) spins.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace e2e
