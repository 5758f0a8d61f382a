#pragma once
// The peak memory that a piece of work adds, measured in a child process
// (Linux).
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace moxilo::bench_support {

// Runs `work` in a child process and gives the peak resident memory it added
// beyond what the process held when it started (the file bytes included). The
// free heap is given back first, so that reused pages of earlier runs do not
// hide the work's own; writing 5 to clear_refs resets the peak to the current
// size.
inline long long peakExtraBytes(const std::function<void()>& work) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    auto status = [](const char* field) {
      std::ifstream in("/proc/self/status");
      std::string line;
      while (std::getline(in, line)) {
        if (line.rfind(field, 0) == 0) return std::atoll(line.c_str() + std::string(field).size()) * 1024;
      }
      return 0LL;
    };
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long long before = status("VmRSS:");
    work();
    const long long extra = status("VmHWM:") - before;
    if (write(pipeEnds[1], &extra, sizeof extra) != sizeof extra) _exit(1);
    _exit(0);
  }
  long long extra = -1;
  if (read(pipeEnds[0], &extra, sizeof extra) != sizeof extra) extra = -1;
  waitpid(child, nullptr, 0);
  close(pipeEnds[0]);
  close(pipeEnds[1]);
  return extra;
}

}  // namespace moxilo::bench_support
