// Decode-and-scale speed and memory of PNG pictures against peers measured in
// the same run: a 24-megapixel photo-like RGB PNG written by zlib at its
// default level, and its Adam7-interlaced twin (both made once from the JPEG
// benchmark's smooth photo), from bytes to the 136 x 130 box
//   - as whole processes (`moxilo-probe FILE --scaled`) against libspng's own
//     whole-image decode to an RGBA8 buffer (bench/png_peer.cpp); goal: at
//     most 0.9 x the peer; and against `pngtopam FILE > /dev/null`;
//   - with the peak memory beyond the file's bytes (goal: under 4 MB).
//   png_bench [work-folder]
#include <cstdio>
#include <filesystem>
#include <string>
#include <variant>

#include "bench/bench_support.h"
#include "picture/animation.h"
#include "picture/decoded_picture.h"

namespace fs = std::filesystem;
using namespace moxilo;
using namespace bench_support;

namespace {

void benchPng(const fs::path& path) {
  const ByteBuffer bytes = readFile(path);
  std::printf("\nPNG %s: %.1f MB\n", path.filename().c_str(), bytes.size() / 1e6);
  bool ok = true;
  auto decodeScale = [&](ScaleMode mode) {
    const DecodedPicture picture = decodePicture(bytes, kBox, mode);
    ok = ok && std::holds_alternative<StillImage>(picture);
  };
  std::string quoted = "'";
  quoted.append(path.string()).append("'");
  const double peer = bestOf(kRuns, [&] { runShell(MOXILO_PNG_PEER " " + quoted); });
  const double pngtopam = bestOf(kRuns, [&] { runShell("pngtopam " + quoted + " >/dev/null"); });
  const double probe = bestOf(kRuns, [&] { runShell(MOXILO_PROBE " " + quoted + " --scaled /dev/null >/dev/null"); });
  const double ours = bestOf(kRuns, [&] { decodeScale(ScaleMode::AreaAverage); });
  const double sampled = bestOf(kRuns, [&] { decodeScale(ScaleMode::Sample); });
  if (!ok) std::printf("  DECODE FAILED\n");
  std::printf("  libspng whole image to RGBA8 (process)  %7.1f ms\n", peer * 1e3);
  std::printf("  pngtopam > /dev/null (process)          %7.1f ms\n", pngtopam * 1e3);
  std::printf("  moxilo-probe --scaled (process)         %7.1f ms  ratio %.2f (goal <= 0.9), to pngtopam %.2f\n",
              probe * 1e3, probe / peer, probe / pngtopam);
  std::printf("  in process: decode + area-average       %7.1f ms  ratio %.2f\n", ours * 1e3, ours / peer);
  std::printf("  in process: decode + sample             %7.1f ms  ratio %.2f\n", sampled * 1e3, sampled / peer);
  const long long extra = peakExtraBytes([&] { decodeScale(ScaleMode::AreaAverage); });
  std::printf("  peak memory beyond the file's bytes: %.2f MB (goal < 4 MB)\n", extra / 1048576.0);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::path(MOXILO_BINARY_DIR) / "bench-data";
  fs::create_directories(dir);
  runShell(std::string(MOXILO_SOURCE_DIR) + "/tools/generators/make_bench_photos.sh '" + dir.string() + "'");
  benchPng(makeBenchPng(dir, "photo-smooth.png", ""));
  benchPng(makeBenchPng(dir, "photo-smooth-adam7.png", "-interlace PNG"));
  return 0;
}
