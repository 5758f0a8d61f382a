// Zoom and pan speed and memory against peers measured in the same run, on the
// 24-megapixel photos of the other picture benchmarks (made once in the work
// folder, by default the build folder's bench-data):
//   - a step of zoom or pan, from the gesture to the box's pixels, drawn from
//     the working copy the open kept: the 95th percentile over 200 mixed
//     steps (wheel turns at random places, drags, keys); goal: 16 ms;
//   - the open with and without keeping its working copy, and the first
//     zoomed view after the first wheel turn on the freshly opened JPEG (in
//     process), against djpeg's full decode (`djpeg -outfile /dev/null`);
//     goal: at most 0.1 x djpeg;
//   - the detailed view at 1:1 of a 136 x 130 rectangle in five places, as
//     processes (`moxilo-probe FILE --region X Y 136 130`): JPEG against
//     djpeg (goal: 0.6 x), lossy WebP against `dwebp -ppm -o /dev/null`
//     (0.5 x), PNG against libspng's whole-image decode (bench/png_peer.cpp,
//     0.9 x); the mean and the worst place; for lossy WebP also what the
//     library itself takes for the worst place (`dwebp -crop` of that spot:
//     it too reads, rebuilds and filters every row above); and the same in
//     process, from the state the open leaves (what the detail renderer does
//     after an open), with what the open kept for parts (a multi-scan JPEG's
//     coefficients: the memory it holds is printed);
//   - the peak memory beyond the file's bytes of a zoom session: the open
//     with its working copy, 200 steps, a detailed view at 1:1 and one at
//     cover; goal: 16 MB.
//   zoom_bench [work-folder]
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "bench/bench_support.h"
#include "picture/animation.h"
#include "picture/decode_still.h"
#include "picture/decoded_picture.h"
#include "picture/jpeg/jpeg_kept_coefficients.h"
#include "picture/zoom/region_decode.h"
#include "picture/zoom/working_copy.h"
#include "picture/zoom/zoom_view.h"

namespace fs = std::filesystem;
using namespace moxilo;
using namespace bench_support;

namespace {

constexpr int kSteps = 200;

double seconds(const std::chrono::steady_clock::time_point& start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One mixed gesture: mostly wheel turns at random places and drags, some keys.
void gesture(ZoomView& view, std::mt19937& random) {
  std::uniform_real_distribution<double> x(0, kBox.width), y(0, kBox.height), drag(-30, 30);
  switch (random() % 6) {
    case 0:
    case 1: view.wheel(random() % 2 ? 120 : -120, {x(random), y(random)}); break;
    case 2: view.wheel(static_cast<double>(random() % 241) - 120, {x(random), y(random)}); break;
    case 3:
    case 4: view.pan(drag(random), drag(random)); break;
    default: view.key(static_cast<ZoomKey>(random() % 6), random() % 2 != 0); break;
  }
}

// The 95th percentile of the step times from gesture to the box's pixels.
double stepPercentile(const WorkingCopy& copy) {
  ZoomView view(copy.picture, kPictureBox);
  std::mt19937 random(23);
  std::vector<double> times;
  for (int k = 0; k < kSteps; ++k) {
    const auto start = std::chrono::steady_clock::now();
    gesture(view, random);
    const StillImage box = viewFromWorkingCopy(copy, view.visible(), kBox);
    times.push_back(seconds(start));
    if (box.pixels.size() != std::size_t(kBox.width) * kBox.height) std::printf("  STEP GAVE NO VIEW\n");
  }
  std::ranges::sort(times);
  return times[times.size() * 95 / 100];
}

// Five 136 x 130 rectangles at 1:1: the corners, the middle and two between.
std::vector<PictureRect> oneToOnePlaces(Size picture) {
  const double w = picture.width - kBox.width;
  const double h = picture.height - kBox.height;
  return {{0, 0, 136, 130}, {w / 2, h / 2, 136, 130}, {w, h, 136, 130}, {w / 4, h * 3 / 4, 136, 130},
          {w * 3 / 4, h / 4, 136, 130}};
}

// The peer's own command for one spot at 1:1, where it has one.
using SpotCommand = std::function<std::string(const fs::path& path, const PictureRect& spot)>;

std::string dwebpCrop(const fs::path& path, const PictureRect& spot) {
  char command[1024];
  std::snprintf(command, sizeof command, "dwebp -quiet '%s' -crop %.0f %.0f %.0f %.0f -ppm -o /dev/null",
                path.c_str(), spot.left, spot.top, spot.width, spot.height);
  return command;
}

void benchZoom(const fs::path& path, const std::string& peerName, const std::string& peerCommand, double goal,
                  const SpotCommand& peerSpot = {}) {
  const ByteBuffer bytes = readFile(path);
  std::printf("\n%s: %.2f MB\n", path.filename().c_str(), bytes.size() / 1e6);
  const double peer = bestOf(kRuns, [&] { runShell(peerCommand); });
  std::printf("  %-44s %8.1f ms\n", (peerName + " (process)").c_str(), peer * 1e3);

  WorkingCopy copy;
  const double plainOpen = bestOf(kRuns, [&] { decodePicture(bytes, kBox, ScaleMode::AreaAverage); });
  const double openWithWorkingCopy = bestOf(kRuns, [&] { decodePicture(bytes, kBox, ScaleMode::AreaAverage, &copy); });
  if (copy.image.pixels.empty()) {
    std::printf("  NO WORKING COPY\n");
    return;
  }
  std::printf("  open to the box (in process)                 %8.1f ms\n", plainOpen * 1e3);
  std::printf("  the same keeping a %dx%d working copy     %8.1f ms  (+%.1f ms)\n", copy.image.size.width,
              copy.image.size.height, openWithWorkingCopy * 1e3, (openWithWorkingCopy - plainOpen) * 1e3);
  const double first = bestOf(kRuns, [&] {
    ZoomView view(copy.picture, kPictureBox);
    view.wheel(120, {kBox.width / 2.0, kBox.height / 2.0});
    (void)viewFromWorkingCopy(copy, view.visible(), kBox);
  });
  std::printf("  first zoomed view after one wheel turn       %8.2f ms  ratio %.3f (goal <= 0.1)\n", first * 1e3,
              first / peer);
  std::printf("  a step from the working copy, p95 of %d     %8.2f ms  (goal <= 16 ms)\n", kSteps,
              stepPercentile(copy) * 1e3);

  double total = 0;
  double worst = 0;
  PictureRect worstPlace;
  double inProcess = 0;
  const std::vector<PictureRect> places = oneToOnePlaces(copy.picture);
  // What the open learned, without what it kept: the view straight from the file.
  StillSource fromFile = copy.source;
  fromFile.kept.reset();
  std::uint64_t passes = 0;
  for (const PictureRect& r : places) {
    char command[1024];
    std::snprintf(command, sizeof command, "%s '%s' --region %.0f %.0f 136 130 /dev/null >/dev/null", MOXILO_PROBE,
                  path.c_str(), r.left, r.top);
    const double t = bestOf(kRuns, [&] { runShell(command); });
    total += t;
    if (t > worst) {
      worst = t;
      worstPlace = r;
    }
    inProcess += bestOf(kRuns, [&] {
      StillImage view;
      const std::uint64_t before = stillDecoderPasses();
      decodeView(bytes, fromFile, r, kBox, view);
      passes = std::max(passes, stillDecoderPasses() - before);
    });
  }
  const double mean = total / static_cast<double>(places.size());
  std::printf("  detailed view at 1:1, 136x130 (process)      %8.1f ms  ratio %.2f, worst place %.2f (goal <= %.1f)\n",
              mean * 1e3, mean / peer, worst / peer, goal);
  std::printf("  the same in process                          %8.1f ms  ratio %.2f\n",
              inProcess / static_cast<double>(places.size()) * 1e3, inProcess / static_cast<double>(places.size()) / peer);
  std::printf("  decoder passes over the file per request: %llu (at most)\n", static_cast<unsigned long long>(passes));
  if (peerSpot) {
    const double least = bestOf(kRuns, [&] { runShell(peerSpot(path, worstPlace)); });
    std::printf("  the peer's own crop of the worst place       %8.1f ms  ratio %.2f; the worst place takes %.2f of it\n",
                least * 1e3, least / peer, worst / least);
  }
  if (const auto* kept = dynamic_cast<const JpegKeptCoefficients*>(copy.source.kept.get())) {
    double opened = 0;
    double worstOpened = 0;
    for (const PictureRect& r : places) {
      const double t = bestOf(kRuns, [&] {
        StillImage view;
        decodeView(bytes, copy.source, r, kBox, view);
      });
      opened += t;
      worstOpened = std::max(worstOpened, t);
    }
    opened /= static_cast<double>(places.size());
    std::printf("  the same after the open, from its kept coefficients %6.1f ms  ratio %.3f, worst place %.3f (goal <= %.1f)\n",
                opened * 1e3, opened / peer, worstOpened / peer, goal);
    std::printf("  the open keeps them: %.2f MB held while zooming\n", kept->bytes() / 1048576.0);
  }

  const long long extra = peakExtraBytes([&] {
    WorkingCopy kept;
    decodePicture(bytes, kBox, ScaleMode::AreaAverage, &kept);
    ZoomView view(kept.picture, kPictureBox);
    std::mt19937 random(5);
    for (int k = 0; k < kSteps; ++k) {
      gesture(view, random);
      (void)viewFromWorkingCopy(kept, view.visible(), kBox);
    }
    StillImage detailed;
    decodeView(bytes, kept.source, places[1], kBox, detailed);
    view.reset();
    view.wheel(0, {0, 0});
    decodeView(bytes, kept.source, view.visible(), kBox, detailed);
  });
  std::printf("  peak memory beyond the file's bytes while zooming: %.2f MB (goal <= 16 MB)\n", extra / 1048576.0);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::path(MOXILO_BINARY_DIR) / "bench-data";
  fs::create_directories(dir);
  runShell(std::string(MOXILO_SOURCE_DIR) + "/tools/generators/make_bench_photos.sh '" + dir.string() + "'");
  runShell(std::string(MOXILO_SOURCE_DIR) + "/tools/generators/make_bench_webp.sh '" + dir.string() + "'");
  for (const char* name : {"photo-smooth-q80.jpg", "photo-grain-q92.jpg", "photo-progressive-q85.jpg"}) {
    const fs::path path = dir / name;
    benchZoom(path, "djpeg -outfile /dev/null", "djpeg -outfile /dev/null '" + path.string() + "'", 0.6);
  }
  for (const char* name : {"photo-smooth-q80.webp", "photo-grain-q90.webp"}) {
    const fs::path path = dir / name;
    benchZoom(path, "dwebp -ppm -o /dev/null", "dwebp -quiet '" + path.string() + "' -ppm -o /dev/null", 0.5,
                 dwebpCrop);
  }
  const fs::path png = makeBenchPng(dir, "photo-smooth.png", "");
  benchZoom(png, "libspng whole image to RGBA8", std::string(MOXILO_PNG_PEER) + " '" + png.string() + "'", 0.9);
  return 0;
}
