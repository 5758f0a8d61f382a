#pragma once
// Timing, shell and file helpers shared by the native benchmarks.
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "base/byte_buffer.h"
#include "picture/pixel.h"

namespace moxilo::bench_support {

// The program's picture box, which the picture benchmarks scale to.
inline constexpr Size kBox{136, 130};
// Each figure is the best of this many runs.
inline constexpr int kRuns = 5;

// The best of `runs` timed runs, in seconds: the least disturbed by the other
// work on the machine.
inline double bestOf(int runs, const std::function<void()>& run) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// Runs a shell command; a failing peer ends the benchmark.
inline void runShell(const std::string& command) {
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "failed: %s\n", command.c_str());
    std::exit(1);
  }
}

// Reads a file into a buffer of exactly its size, so that the buffer's growth
// does not raise the peak that a memory probe measures.
inline ByteBuffer readFile(const std::filesystem::path& path) {
  ByteBuffer bytes(std::filesystem::file_size(path));
  std::ifstream(path, std::ios::binary)
      .read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// Runs `work` in a child process and gives the peak resident memory it added
// beyond what the process held when it started (the file bytes included). The
// free heap is given back first, so that reused pages of earlier runs do not
// hide the work's own; writing 5 to clear_refs resets the peak to the current
// size (Linux).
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

// The PNG benchmark's pictures, made once in `dir` from the smooth JPEG photo
// (tools/generators/make_bench_photos.sh): ImageMagick's PNG quality 65, zlib
// level 6, its default, and adaptive filters, with `options` added.
inline std::filesystem::path makeBenchPng(const std::filesystem::path& dir, const char* name, const char* options) {
  const std::filesystem::path path = dir / name;
  if (std::filesystem::exists(path)) return path;
  std::filesystem::path tmp = path;
  tmp += ".tmp.png";
  std::string command = "convert '";
  command.append((dir / "photo-smooth-q80.jpg").string()).append("' -quality 65 ").append(options);
  command.append(" '").append(tmp.string()).append("'");
  runShell(command);
  std::filesystem::rename(tmp, path);
  return path;
}

}  // namespace moxilo::bench_support
