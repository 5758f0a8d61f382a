#pragma once
// A busy machine for tests of races that only load brings out: another
// process that keeps every core spinning while the test runs.
#include <windows.h>

namespace e2e {

// Starts the driver again in its busy-loop mode and ends it when destroyed.
class MachineLoad {
 public:
  MachineLoad();
  ~MachineLoad();
  MachineLoad(const MachineLoad&) = delete;
  MachineLoad& operator=(const MachineLoad&) = delete;

 private:
  PROCESS_INFORMATION process_{};
};

// True when the driver was started as a MachineLoad's busy loop.
bool isBusyLoopRun(int argc, char** argv);
// Spins one thread per core until the process is ended.
[[noreturn]] void runBusyLoops();

}  // namespace e2e
