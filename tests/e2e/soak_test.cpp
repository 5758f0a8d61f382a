// Long runs of the real program with its resources measured after a warm-up
// and at the end: memory, threads, handles and GUI objects. Each test prints its
// figures as a table row. A build that leaks on purpose (moxilo_leaky.exe, see
// tests/leak/) shows that every figure can fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "dialog_helpers.h"
#include "skin_test_support.h"

// After windows.h, which dialog_helpers.h brings in.
#include <psapi.h>
#include <tlhelp32.h>
#include <winternl.h>

namespace e2e {
namespace {

// Growth allowed between the end of the warm-up and the end of the run.
constexpr SIZE_T kMemoryGrowthLimit = 512 * 1024;
// A leak of one handle or GUI object per step shows as hundreds.
constexpr long kCountGrowthLimit = 8;
// The colour of one-pixel.bmp, and a point of the box away from the Badge.
constexpr std::uint32_t kStillColour = 0x2080C0;

bool underWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

struct Figures {
  // PagefileUsage: the private bytes committed. Under Wine PrivateUsage is 0
  // and PagefileUsage holds the resident anonymous memory.
  SIZE_T memory = 0;
  size_t threads = 0;
  DWORD handles = 0;
  DWORD registryKeys = 0;  // of the handles
  // GetGuiResources: a stub that answers 0 under Wine.
  DWORD gdiObjects = 0, userObjects = 0;
};

size_t threadCount(DWORD pid) {
  size_t count = 0;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    count += entry.th32OwnerProcessID == pid;
  }
  CloseHandle(snapshot);
  return count;
}

// One entry of the system's handle list (SystemExtendedHandleInformation).
struct HandleEntry {
  void* object;
  ULONG_PTR process;
  ULONG_PTR handle;
  ULONG access;
  USHORT creatorBackTrace;
  USHORT objectType;
  ULONG attributes;
  ULONG reserved;
};

// The system's handle list (Wine's GetProcessHandleCount answers 0).
std::vector<HandleEntry> systemHandles() {
  constexpr auto kSystemExtendedHandleInformation = static_cast<SYSTEM_INFORMATION_CLASS>(64);
  constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004);
  std::vector<ULONG_PTR> buffer(1 << 16);
  for (;;) {
    ULONG needed = 0;
    const ULONG size = static_cast<ULONG>(buffer.size() * sizeof(ULONG_PTR));
    const NTSTATUS status = NtQuerySystemInformation(kSystemExtendedHandleInformation, buffer.data(), size, &needed);
    if (status == kInfoLengthMismatch) {
      buffer.resize(std::max<size_t>(buffer.size() * 2, needed / sizeof(ULONG_PTR) + 1024));
      continue;
    }
    if (status < 0) return {};
    break;
  }
  const auto* first = reinterpret_cast<const HandleEntry*>(buffer.data() + 2);
  return std::vector<HandleEntry>(first, first + buffer[0]);
}

// The type number the system gives registry keys in its handle list, read
// from a key that the driver opens itself.
USHORT registryKeyType() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  USHORT type = 0;
  for (const HandleEntry& entry : systemHandles()) {
    if (entry.process == GetCurrentProcessId() && entry.handle == reinterpret_cast<ULONG_PTR>(key)) {
      type = entry.objectType;
    }
  }
  RegCloseKey(key);
  return type;
}

class Gauge {
 public:
  explicit Gauge(const Moxilo& app)
      : app_(app), process_(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, app.pid())) {}
  ~Gauge() { CloseHandle(process_); }
  Gauge(const Gauge&) = delete;
  Gauge& operator=(const Gauge&) = delete;

  // Read once the program has handled everything posted to it.
  Figures read() const {
    app_.waitIdle();
    Figures figures;
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(process_, &counters, sizeof counters)) figures.memory = counters.PagefileUsage;
    figures.threads = threadCount(app_.pid());
    static const USHORT keyType = registryKeyType();
    for (const HandleEntry& entry : systemHandles()) {
      if (entry.process != app_.pid()) continue;
      ++figures.handles;
      figures.registryKeys += entry.objectType == keyType;
    }
    figures.gdiObjects = GetGuiResources(process_, GR_GDIOBJECTS);
    figures.userObjects = GetGuiResources(process_, GR_USEROBJECTS);
    return figures;
  }

  // Waits up to `deadline` for the thread count to come back to `count`.
  bool threadsBackTo(size_t count, std::chrono::milliseconds deadline) const {
    return waitUntil([&] { return threadCount(app_.pid()) <= count; }, deadline);
  }

  std::string build() const {
    BOOL wow64 = FALSE;
    IsWow64Process(process_, &wow64);
    return wow64 ? "i686" : "x86_64";
  }

 private:
  const Moxilo& app_;
  HANDLE process_;
};

// What one run measured, and whether each figure stayed flat.
struct Soak {
  std::string name;
  int steps = 0;
  Figures start, end;
  bool threadsBack = false;
  double seconds = 0;

  long long memoryGrowth() const {
    return static_cast<long long>(end.memory) - static_cast<long long>(start.memory);
  }
  bool memoryFlat() const { return memoryGrowth() < static_cast<long long>(kMemoryGrowthLimit); }
  // Wine's file dialog keeps one registry key open for every confirmed
  // dialog, in any program (the driver's own dialogs show the same), so under
  // Wine the keys are left out; on Windows every handle counts.
  long handleGrowth() const {
    const long growth = static_cast<long>(end.handles) - static_cast<long>(start.handles);
    return underWine() ? growth - (static_cast<long>(end.registryKeys) - static_cast<long>(start.registryKeys))
                       : growth;
  }
  bool handlesFlat() const { return handleGrowth() <= kCountGrowthLimit; }
  bool guiReported() const { return !underWine(); }
  bool guiFlat() const {
    return static_cast<long>(end.gdiObjects) - static_cast<long>(start.gdiObjects) <= kCountGrowthLimit &&
           static_cast<long>(end.userObjects) - static_cast<long>(start.userObjects) <= kCountGrowthLimit;
  }
};

std::string guiColumn(const Soak& soak, DWORD Figures::*count) {
  if (!soak.guiReported()) return "n/a under Wine";
  return std::to_string(soak.start.*count) + " -> " + std::to_string(soak.end.*count);
}

// One row of the soak table, with its header, on stdout.
void printRow(const Soak& soak, const std::string& build) {
  std::printf("\n| soak | build | steps | memory KB after warm-up -> end (growth) | threads | handles | GDI | USER |"
              " seconds |\n|---|---|---|---|---|---|---|---|---|\n");
  std::printf("| %s | %s | %d | %zu -> %zu (%+lld) | %zu -> %zu%s | %lu -> %lu, of them registry keys %lu -> %lu |"
              " %s | %s | %.1f |\n",
              soak.name.c_str(), build.c_str(), soak.steps, static_cast<size_t>(soak.start.memory / 1024),
              static_cast<size_t>(soak.end.memory / 1024),
              soak.memoryGrowth() / 1024, soak.start.threads, soak.end.threads,
              soak.threadsBack ? "" : " (not back)", static_cast<unsigned long>(soak.start.handles),
              static_cast<unsigned long>(soak.end.handles), static_cast<unsigned long>(soak.start.registryKeys),
              static_cast<unsigned long>(soak.end.registryKeys), guiColumn(soak, &Figures::gdiObjects).c_str(),
              guiColumn(soak, &Figures::userObjects).c_str(), soak.seconds);
  std::fflush(stdout);
}

// The system's file dialogs take some memory once (about 600 KB to 1.2 MB under
// Wine), at a varying moment within the first few dozen uses, and keep it. A
// warm-up with them first runs as long as the measured run, then goes on,
// `step` by `step`, until the memory has stayed put over kSteadySteps steps in
// a row, at most `maxSteps` steps.
constexpr SIZE_T kSteadyMemory = 64 * 1024;
constexpr int kSteadySteps = 3;
void warmUpUntilSteady(const Gauge& gauge, const std::function<void()>& step, int maxSteps) {
  int steady = 0;
  for (int i = 0; i < maxSteps && steady < kSteadySteps; ++i) {
    const SIZE_T before = gauge.read().memory;
    step();
    steady = gauge.read().memory <= before + kSteadyMemory ? steady + 1 : 0;
  }
}

void expectFlat(const Soak& soak) {
  EXPECT_TRUE(soak.memoryFlat()) << soak.name << ": memory grew by " << soak.memoryGrowth() << " bytes";
  EXPECT_TRUE(soak.threadsBack) << soak.name << ": threads " << soak.start.threads << " -> " << soak.end.threads;
  EXPECT_TRUE(soak.handlesFlat()) << soak.name << ": handles grew by " << soak.handleGrowth();
  if (soak.guiReported()) {
    EXPECT_TRUE(soak.guiFlat()) << soak.name << ": GDI or USER objects grew";
  }
}

// Runs `warmUp` then `run` (which does `steps` steps), measuring in between
// and after; `settle` is how long the threads may take to come back.
Soak soak(const Moxilo& app, const std::string& name, int steps, const std::function<void()>& warmUp,
          const std::function<void()>& run, std::chrono::milliseconds settle = 1s) {
  const Gauge gauge(app);
  Soak result{name, steps};
  warmUp();
  result.start = gauge.read();
  const auto began = std::chrono::steady_clock::now();
  run();
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  result.threadsBack = gauge.threadsBackTo(result.start.threads, settle);
  result.end = gauge.read();
  printRow(result, gauge.build());
  return result;
}

// Nudges the Badge right and back in batches, `nudges` in all, waiting for
// each batch to land; it ends where it began.
void nudgeThereAndBack(const Moxilo& app, int nudges) {
  constexpr int kBatch = 50;
  const RECT home = badgeInBox(app);
  for (int done = 0; done < nudges; done += 2 * kBatch) {
    for (int i = 0; i < kBatch; ++i) click(app.control(main_window::nudgeRight));
    ASSERT_TRUE(waitUntil([&] { return badgeInBox(app).left == home.left + kBatch; })) << "after " << done;
    for (int i = 0; i < kBatch; ++i) click(app.control(main_window::nudgeLeft));
    ASSERT_TRUE(waitUntil([&] { return badgeInBox(app).left == home.left; })) << "after " << done;
  }
}

TEST(Soak, TenThousandNudgesThereAndBack) {
  Moxilo app;
  expectFlat(soak(app, "nudges", 10'000, [&] { nudgeThereAndBack(app, 200); },
                  [&] { nudgeThereAndBack(app, 10'000); }));
}

TEST(Soak, HundredOpeningsOfAbout) {
  Moxilo app;
  auto openAndClose = [&](int times) {
    for (int i = 0; i < times; ++i) {
      HWND about = openAboutWindow(app);
      ASSERT_NE(about, nullptr) << "opening " << i;
      ASSERT_TRUE(closeAboutWindow(app, about)) << "opening " << i;
    }
  };
  expectFlat(soak(app, "About", 100, [&] { openAndClose(5); }, [&] { openAndClose(100); }));
}

// Still and animated pictures in turn, then a still one: the animation's
// thread is gone within a second of it being replaced.
TEST(Soak, HundredPicturesStillAndAnimatedInTurn) {
  Moxilo app;
  const fs::path still = placeFixture(app, "one-pixel.bmp", "still.bmp");
  const fs::path animated = placeFixture(app, "animation.gif", "animated.gif");
  const POINT sample{windowRect(app.control(main_window::pictureBox)).left + 20,
                     windowRect(app.control(main_window::pictureBox)).top + 20};
  auto stillShown = [&] {
    return waitUntil(
        [&] { return screenPixels(RECT{sample.x, sample.y, sample.x + 1, sample.y + 1})[0] == kStillColour; });
  };
  auto openInTurn = [&](int pictures) {
    for (int i = 0; i < pictures; ++i) openThrough(app, i % 2 == 0 ? still : animated);
    openThrough(app, still);
    ASSERT_TRUE(stillShown());
  };
  const Gauge gauge(app);
  auto warmUp = [&] {
    openInTurn(100);
    warmUpUntilSteady(gauge, [&] { openInTurn(10); }, 10);
  };
  expectFlat(soak(app, "pictures", 100, warmUp, [&] { openInTurn(100); }));
}

TEST(Soak, FiftySaves) {
  Moxilo app;
  openThrough(app, placeFixture(app, "photo.jpg", "photo.jpg"));
  const fs::path target = app.folder() / L"avatar.bmp";
  auto save = [&](int times) {
    for (int i = 0; i < times; ++i) saveThrough(app, target);
  };
  const Gauge gauge(app);
  auto warmUp = [&] {
    save(50);
    warmUpUntilSteady(gauge, [&] { save(5); }, 12);
  };
  expectFlat(soak(app, "saves", 50, warmUp, [&] { save(50); }));
  EXPECT_EQ(app.messageBox(), nullptr);
  EXPECT_EQ(readFile(target).size(), 53'094u);
}

// The build that leaks a region, an event and a waiting thread per nudge:
// every figure that the soak tests hold flat is caught.
TEST(Soak, LeakyBuildFailsEveryFigure) {
  Moxilo app({.program = L"moxilo_leaky.exe"});
  const Soak result =
      soak(app, "nudges, leaky build", 600, [&] { nudgeThereAndBack(app, 200); }, [&] { nudgeThereAndBack(app, 600); });
  EXPECT_FALSE(result.memoryFlat()) << "memory grew by " << result.memoryGrowth() << " bytes";
  EXPECT_FALSE(result.threadsBack) << "threads " << result.start.threads << " -> " << result.end.threads;
  EXPECT_FALSE(result.handlesFlat()) << "handles grew by " << result.handleGrowth();
  if (result.guiReported()) {
    EXPECT_FALSE(result.guiFlat()) << "GDI objects";
  }
}

}  // namespace
}  // namespace e2e
