// Long runs of the real program with its resources measured after a warm-up
// and after every operation: memory, threads, handles and GUI objects. Each is
// judged by its least-squares slope per operation over the second half of the
// run, with one-time jumps printed apart. Each test prints its figures as a
// table row. A build that leaks on purpose (moxilo_leaky.exe, see tests/soak/)
// shows that every figure can fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dialog_helpers.h"
#include "skin_test_support.h"

// After windows.h, which dialog_helpers.h brings in.
#include <psapi.h>
#include <tlhelp32.h>
#include <winternl.h>

namespace e2e {
namespace {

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

// MOXILO_SOAK_SCALE=N in the environment runs each soak N times as long (the
// warm-ups stay), to tell a slow growth from noise.
int soakOperations(int regular) {
  const char* value = std::getenv("MOXILO_SOAK_SCALE");
  const int scale = value == nullptr ? 0 : std::atoi(value);
  return regular * std::max(scale, 1);
}

// The limits of the slopes, per operation: a leak of one small object per
// operation breaks them.
constexpr double kMemoryLimit = 1024;  // bytes
constexpr double kCountLimit = 0;      // threads, handles, GDI and USER objects
// The slope is estimated from a few dozen noisy samples: it may stand above
// its limit by three standard errors, and counts by a tenth of one besides.
constexpr double kStandardErrors = 3;
constexpr double kCountTolerance = 0.1;
// A step this far from the typical step is a one-time jump (Wine's file
// dialogs take 600-800 KB once, at a varying moment, and now and then a few
// dozen KB more; a picture's buffers come and go): printed, not judged. A leak
// grows every time, so its steps are the typical step and stay judged.
constexpr double kMemoryJump = 16 * 1024;
constexpr double kCountJump = 2;

// One figure after every operation, and what the soak makes of it.
struct Series {
  std::string name;
  double limit = 0;
  double jumpMargin = 0;
  double floor = 0;  // the smallest tolerance
  std::vector<double> values;

  // The steps further than the margin from the median step, either way, as
  // (index, size beyond the median step).
  std::vector<std::pair<size_t, double>> jumps() const {
    std::vector<double> steps;
    for (size_t i = 1; i < values.size(); ++i) steps.push_back(values[i] - values[i - 1]);
    if (steps.empty()) return {};
    std::vector<double> sorted = steps;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double typical = sorted[sorted.size() / 2];
    std::vector<std::pair<size_t, double>> found;
    for (size_t i = 0; i < steps.size(); ++i) {
      if (std::abs(steps[i] - typical) > jumpMargin) found.push_back({i + 1, steps[i] - typical});
    }
    return found;
  }

  // The least-squares slope over the second half, with the one-time jumps
  // taken out, and its standard error; per sample.
  std::pair<double, double> slope() const {
    std::vector<double> y = values;
    for (const auto& [index, size] : jumps()) {
      for (size_t i = index; i < y.size(); ++i) y[i] -= size;
    }
    const size_t first = y.size() / 2;
    const double n = static_cast<double>(y.size() - first);
    if (n < 3) return {0, 0};
    double meanX = 0, meanY = 0;
    for (size_t i = first; i < y.size(); ++i) meanX += static_cast<double>(i) / n, meanY += y[i] / n;
    double sxx = 0, sxy = 0;
    for (size_t i = first; i < y.size(); ++i) {
      sxx += (static_cast<double>(i) - meanX) * (static_cast<double>(i) - meanX);
      sxy += (static_cast<double>(i) - meanX) * (y[i] - meanY);
    }
    const double b = sxy / sxx;
    double residuals = 0;
    for (size_t i = first; i < y.size(); ++i) {
      const double r = y[i] - meanY - b * (static_cast<double>(i) - meanX);
      residuals += r * r;
    }
    return {b, std::sqrt(residuals / (n - 2) / sxx)};
  }
};

// What one run measured: every figure after every sample, a sample being
// `perSample` operations.
struct Soak {
  std::string name;
  int operations = 0;
  int perSample = 1;
  std::vector<Series> figures;
  bool threadsBack = false;
  double seconds = 0;

  double perOperation(double perSampleValue) const { return perSampleValue / perSample; }
  double slopeOf(const Series& series) const { return perOperation(series.slope().first); }
  double toleranceOf(const Series& series) const {
    return std::max(series.floor, perOperation(kStandardErrors * series.slope().second));
  }
  bool flat(const Series& series) const { return slopeOf(series) <= series.limit + toleranceOf(series); }
  const Series& figure(const std::string& figureName) const {
    return *std::find_if(figures.begin(), figures.end(), [&](const Series& s) { return s.name == figureName; });
  }
};

// Samples every figure of the program once it has handled what was posted.
class Recorder {
 public:
  explicit Recorder(const Gauge& gauge) : gauge_(gauge) {
    add("memory", kMemoryLimit, kMemoryJump, 0);
    add("threads", kCountLimit, kCountJump, kCountTolerance);
    add("handles", kCountLimit, kCountJump, kCountTolerance);
    if (!underWine()) {
      add("GDI objects", kCountLimit, kCountJump, kCountTolerance);
      add("USER objects", kCountLimit, kCountJump, kCountTolerance);
    }
  }

  void sample() {
    const Figures now = gauge_.read();
    // Wine's file dialog keeps one registry key open for every confirmed
    // dialog, in any program (the driver's own dialogs show the same), so
    // under Wine the keys are left out; on Windows every handle counts.
    const double handles = static_cast<double>(now.handles) - (underWine() ? now.registryKeys : 0);
    const double values[] = {static_cast<double>(now.memory), static_cast<double>(now.threads), handles,
                             static_cast<double>(now.gdiObjects), static_cast<double>(now.userObjects)};
    for (size_t i = 0; i < series_.size(); ++i) series_[i].values.push_back(values[i]);
  }

  std::vector<Series> series() const { return series_; }

 private:
  void add(const char* name, double limit, double jumpMargin, double floor) {
    series_.push_back({name, limit, jumpMargin, floor, {}});
  }

  const Gauge& gauge_;
  std::vector<Series> series_;
};

std::string slopeColumn(const Soak& soak, const std::string& name) {
  const Series& series = soak.figure(name);
  char text[96];
  std::snprintf(text, sizeof text, "%+.2f (limit %.0f, +%.2f)%s", soak.slopeOf(series), series.limit,
                soak.toleranceOf(series), soak.flat(series) ? "" : " GROWS");
  return text;
}

std::string jumpsColumn(const Soak& soak) {
  std::string text;
  for (const Series& series : soak.figures) {
    for (const auto& [index, size] : series.jumps()) {
      char jump[96];
      std::snprintf(jump, sizeof jump, "%s%s %+.0f%s at %zu", text.empty() ? "" : "; ", series.name.c_str(),
                    series.name == "memory" ? size / 1024 : size, series.name == "memory" ? " KB" : "",
                    index * static_cast<size_t>(soak.perSample));
      text += jump;
    }
  }
  return text.empty() ? "none" : text;
}

// One row of the soak table, with its header, on stdout: the slopes per
// operation over the second half of the run (memory in bytes), then the
// one-time jumps, which are not judged.
void printRow(const Soak& soak, const std::string& build) {
  std::printf("\n| soak | build | operations | memory B/op | threads /op | handles /op | GDI, USER /op |"
              " one-time jumps (after operation) | threads back | seconds |\n"
              "|---|---|---|---|---|---|---|---|---|---|\n");
  const std::string gui = underWine() ? "n/a under Wine"
                                      : slopeColumn(soak, "GDI objects") + ", " + slopeColumn(soak, "USER objects");
  std::printf("| %s | %s | %d | %s | %s | %s | %s | %s | %s | %.1f |\n", soak.name.c_str(), build.c_str(),
              soak.operations, slopeColumn(soak, "memory").c_str(), slopeColumn(soak, "threads").c_str(),
              slopeColumn(soak, "handles").c_str(), gui.c_str(), jumpsColumn(soak).c_str(),
              soak.threadsBack ? "yes" : "no", soak.seconds);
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

// A figure that grows, sample by sample, so that a failure can be read from the log.
std::string seriesText(const Series& series) {
  std::string text;
  for (double value : series.values) {
    char number[32];
    std::snprintf(number, sizeof number, " %.0f", value);
    text += number;
  }
  return text;
}

void expectFlat(const Soak& soak) {
  for (const Series& series : soak.figures) {
    EXPECT_TRUE(soak.flat(series)) << soak.name << ": " << series.name << " grow by " << soak.slopeOf(series)
                                   << " per operation; every sample:" << seriesText(series);
  }
  EXPECT_TRUE(soak.threadsBack) << soak.name << ": the threads did not come back";
}

// Runs `warmUp`, then `run`, which does `operations` operations and calls the
// sample function after every `perSample` of them; `settle` is how long the
// threads may take to come back at the end.
Soak soak(const Moxilo& app, const std::string& name, int operations, int perSample,
          const std::function<void()>& warmUp, const std::function<void(const std::function<void()>&)>& run,
          std::chrono::milliseconds settle = 1s) {
  const Gauge gauge(app);
  Soak result{name, operations, perSample};
  warmUp();
  Recorder recorder(gauge);
  recorder.sample();
  const size_t threadsBefore = gauge.read().threads;
  const auto began = std::chrono::steady_clock::now();
  run([&] { recorder.sample(); });
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  result.threadsBack = gauge.threadsBackTo(threadsBefore, settle);
  result.figures = recorder.series();
  printRow(result, gauge.build());
  return result;
}

// Nudges the Badge right and back in batches of kNudgeBatch, `nudges` in all,
// waiting for each batch to land and calling `afterBatch`; it ends where it
// began.
constexpr int kNudgeBatch = 50;
void nudgeThereAndBack(const Moxilo& app, int nudges, const std::function<void()>& afterBatch = [] {}) {
  const RECT home = badgeInBox(app);
  for (int done = 0; done < nudges; done += 2 * kNudgeBatch) {
    for (int i = 0; i < kNudgeBatch; ++i) click(app.control(main_window::nudgeRight));
    ASSERT_TRUE(waitUntil([&] { return badgeInBox(app).left == home.left + kNudgeBatch; })) << "after " << done;
    afterBatch();
    for (int i = 0; i < kNudgeBatch; ++i) click(app.control(main_window::nudgeLeft));
    ASSERT_TRUE(waitUntil([&] { return badgeInBox(app).left == home.left; })) << "after " << done;
    afterBatch();
  }
}

TEST(Soak, TenThousandNudgesThereAndBack) {
  Moxilo app;
  const int nudges = soakOperations(10'000);
  expectFlat(soak(app, "nudges", nudges, kNudgeBatch, [&] { nudgeThereAndBack(app, 200); },
                  [&](const auto& sample) { nudgeThereAndBack(app, nudges, sample); }));
}

TEST(Soak, HundredOpeningsOfAbout) {
  Moxilo app;
  auto openAndClose = [&](int times, const std::function<void()>& afterEach) {
    for (int i = 0; i < times; ++i) {
      HWND about = openAboutWindow(app);
      ASSERT_NE(about, nullptr) << "opening " << i;
      ASSERT_TRUE(closeAboutWindow(app, about)) << "opening " << i;
      afterEach();
    }
  };
  // The warm-up runs as long as the measured run: Wine's heap still grows
  // for a while over the first openings (up to 1.6 KB an opening after five).
  const Gauge gauge(app);
  auto warmUp = [&] {
    openAndClose(100, [] {});
    warmUpUntilSteady(gauge, [&] { openAndClose(10, [] {}); }, 10);
  };
  const int openings = soakOperations(100);
  expectFlat(soak(app, "About", openings, 1, warmUp, [&](const auto& sample) { openAndClose(openings, sample); }));
}

// Still and animated pictures in turn: each pair opens the animated one, then
// the still one. Each sample is taken with the still one shown, when the
// animation has been replaced and its thread has ended: what the program keeps
// for good. A sample with the animation playing would catch a varying number
// of its frames in flight (each frame is a new picture of about a megabyte,
// freed when the next one is swapped in), which moves the memory by up to a
// megabyte from one sample to the next; the steps of that noise that stay
// under the jump margin made a flat program measure up to 1.6 KB of growth a
// picture. A leak on the animated side is still kept, and still counted.
Soak picturesInTurn(const Moxilo& app, const std::string& name, int warmUpPictures, int pictures) {
  const fs::path still = placeFixture(app, "one-pixel.bmp", "still.bmp");
  const fs::path animated = placeFixture(app, "animation.gif", "animated.gif");
  const POINT sample{windowRect(app.control(main_window::pictureBox)).left + 20,
                     windowRect(app.control(main_window::pictureBox)).top + 20};
  const Gauge gauge(app);
  auto openInTurn = [&](int count, const std::function<void()>& afterPair) {
    for (int i = 0; i < count; i += 2) {
      openThrough(app, animated);
      openThrough(app, still);
      ASSERT_TRUE(waitUntil(
          [&] { return screenPixels(RECT{sample.x, sample.y, sample.x + 1, sample.y + 1})[0] == kStillColour; }))
          << "after picture " << i;
      afterPair();
    }
  };
  auto warmUp = [&] {
    openInTurn(warmUpPictures, [] {});
    warmUpUntilSteady(gauge, [&] { openInTurn(10, [] {}); }, 10);
  };
  return soak(app, name, pictures, 2, warmUp, [&](const auto& afterPair) { openInTurn(pictures, afterPair); });
}

TEST(Soak, HundredPicturesStillAndAnimatedInTurn) {
  Moxilo app;
  expectFlat(picturesInTurn(app, "pictures", 100, soakOperations(100)));
}

TEST(Soak, FiftySaves) {
  Moxilo app;
  openThrough(app, placeFixture(app, "photo.jpg", "photo.jpg"));
  const fs::path target = app.folder() / L"avatar.bmp";
  auto save = [&](int times, const std::function<void()>& afterEach) {
    for (int i = 0; i < times; ++i) {
      saveThrough(app, target);
      afterEach();
    }
  };
  const Gauge gauge(app);
  auto warmUp = [&] {
    save(50, [] {});
    warmUpUntilSteady(gauge, [&] { save(5, [] {}); }, 12);
  };
  const int saves = soakOperations(50);
  expectFlat(soak(app, "saves", saves, 1, warmUp, [&](const auto& sample) { save(saves, sample); }));
  EXPECT_EQ(app.messageBox(), nullptr);
  EXPECT_EQ(readFile(target).size(), 53'094u);
}

// The same build keeps 4 KB for every file dialog it shows: sampled at rest,
// the picture soak catches it.
TEST(Soak, LeakyBuildFailsThePictureSoak) {
  Moxilo app({.program = L"moxilo_leaky.exe"});
  const Soak result = picturesInTurn(app, "pictures, leaky build", 10, 40);
  EXPECT_FALSE(result.flat(result.figure("memory")))
      << "memory grows by " << result.slopeOf(result.figure("memory")) << " per picture";
}

// The build that leaks a region, an event and a waiting thread per nudge:
// every figure that the soak tests hold flat is caught.
TEST(Soak, LeakyBuildFailsEveryFigure) {
  Moxilo app({.program = L"moxilo_leaky.exe"});
  const Soak result = soak(app, "nudges, leaky build", 600, kNudgeBatch, [&] { nudgeThereAndBack(app, 200); },
                           [&](const auto& sample) { nudgeThereAndBack(app, 600, sample); });
  for (const Series& series : result.figures) {
    EXPECT_FALSE(result.flat(series)) << series.name << " grow by " << result.slopeOf(series) << " per operation";
  }
  EXPECT_FALSE(result.threadsBack);
}

}  // namespace
}  // namespace e2e
