// WebP decode-and-scale speed and memory against peers measured in the same
// run (inputs from tools/generators/make_bench_webp.sh, made once in the work folder,
// by default the build folder's bench-data):
//   - 24-megapixel lossy photos, a lossy picture with alpha and a lossless
//     one from bytes to the 136 x 130 box, as whole processes
//     (`moxilo-probe FILE --scaled`) and in process, against dwebp's full
//     decode that writes nothing (`dwebp FILE -ppm -o /dev/null`); goals:
//     at most 0.5 x dwebp for lossy, 1.1 x for lossless;
//     for an opaque lossy picture also against the least the library can do
//     for the box: dwebp's unfiltered decode scaled to the size that ours
//     asks of the library (`dwebp -nofilter -scale W H`), which reads every
//     coefficient as the full decode does;
//   - the peak memory of that decode-and-scale beyond the file's bytes (goal
//     for lossy: under 4 MB);
//   - a 100-frame animation composed frame by frame, against the library's
//     WebPAnimDecoder, in frames per second.
//   webp_bench [work-folder]
#include <webp/demux.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <variant>

#include "bench/bench_support.h"
#include "picture/area_scaler.h"
#include "picture/decoded_picture.h"
#include "picture/webp/webp_animation.h"
#include "picture/webp/webp_decoder.h"

namespace fs = std::filesystem;
using namespace moxilo;
using namespace bench_support;

namespace {

void benchStill(const fs::path& path, double goal) {
  const ByteBuffer bytes = readFile(path);
  std::printf("\nWebP %s: %.2f MB\n", path.filename().c_str(), bytes.size() / 1e6);
  bool ok = true;
  auto decodeScale = [&] {
    const DecodedPicture picture = decodePicture(bytes, kBox, ScaleMode::AreaAverage);
    ok = ok && std::holds_alternative<StillImage>(picture);
  };
  const std::string dwebpCommand = "dwebp -quiet '" + path.string() + "' -ppm -o /dev/null";
  const std::string probeCommand = MOXILO_PROBE " '" + path.string() + "' --scaled /dev/null >/dev/null";
  const double dwebp = bestOf(kRuns, [&] { runShell(dwebpCommand); });
  const double probe = bestOf(kRuns, [&] { runShell(probeCommand); });
  const double ours = bestOf(kRuns, decodeScale);
  if (!ok) std::printf("  DECODE FAILED\n");
  std::printf("  dwebp -ppm -o /dev/null (process)       %7.1f ms\n", dwebp * 1e3);
  std::printf("  moxilo-probe --scaled (process)         %7.1f ms  ratio %.2f (goal <= %.1f)\n", probe * 1e3,
              probe / dwebp, goal);
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(bytes.data(), bytes.size(), &features) == VP8_STATUS_OK && features.format == kWebPLossyFormat &&
      !features.has_alpha) {
    const int width = std::min<int>(features.width, kWebPDetailPerBox * kBox.width);
    const int height = std::min<int>(features.height, kWebPDetailPerBox * kBox.height);
    const std::string leastCommand = "dwebp -quiet '" + path.string() + "' -nofilter -scale " +
                                     std::to_string(width) + " " + std::to_string(height) + " -ppm -o /dev/null";
    const double least = bestOf(kRuns, [&] { runShell(leastCommand); });
    std::printf("  dwebp -nofilter -scale %d %d (process) %7.1f ms  ratio to dwebp %.2f; ours to it %.2f\n", width,
                height, least * 1e3, least / dwebp, probe / least);
  }
  std::printf("  in process: decode + area-average       %7.1f ms  ratio %.2f\n", ours * 1e3, ours / dwebp);
  const long long extra = peakExtraBytes(decodeScale);
  std::printf("  peak memory beyond the file's bytes: %.2f MB\n", extra / 1048576.0);
}

struct AnimDecoderDeleter {
  void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

// Every frame composed by the library's animation decoder, one pass.
int peerPass(const ByteBuffer& bytes) {
  WebPAnimDecoderOptions options;
  WebPAnimDecoderOptionsInit(&options);
  options.color_mode = MODE_BGRA;
  const WebPData data{bytes.data(), bytes.size()};
  const std::unique_ptr<WebPAnimDecoder, AnimDecoderDeleter> decoder(WebPAnimDecoderNew(&data, &options));
  int frames = 0;
  while (decoder && WebPAnimDecoderHasMoreFrames(decoder.get())) {
    std::uint8_t* canvas = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp)) break;
    ++frames;
  }
  return frames;
}

// Every frame composed on our canvas, one pass, optionally scaled to the box
// as the animation thread does.
int ourPass(const ByteBuffer& bytes, bool scale) {
  const auto animation = WebPAnimation::create(bytes);
  if (!animation) return 0;
  for (int i = 1; i < animation->frameCount(); ++i) {
    animation->advance();
    if (!scale) continue;
    AreaScaler scaler(kBox);
    animation->drawCanvas(scaler);
    (void)scaler.take();
  }
  return animation->frameCount();
}

void benchAnimation(const fs::path& path) {
  const ByteBuffer bytes = readFile(path);
  const int frames = ourPass(bytes, false);
  std::printf("\nAnimated WebP %s: %d frames, %.2f MB\n", path.filename().c_str(), frames, bytes.size() / 1e6);
  if (frames == 0 || peerPass(bytes) != frames) {
    std::printf("  DECODE FAILED\n");
    return;
  }
  const double peer = bestOf(kRuns, [&] { peerPass(bytes); });
  const double ours = bestOf(kRuns, [&] { ourPass(bytes, false); });
  const double scaled = bestOf(kRuns, [&] { ourPass(bytes, true); });
  std::printf("  WebPAnimDecoder: compose every frame  %7.1f ms  %7.0f frames/s\n", peer * 1e3, frames / peer);
  std::printf("  ours: compose every frame             %7.1f ms  %7.0f frames/s  ratio %.2f\n", ours * 1e3,
              frames / ours, ours / peer);
  std::printf("  ours: compose and scale every frame   %7.1f ms  %7.0f frames/s\n", scaled * 1e3, frames / scaled);
  std::printf("  peak memory, one pass: ours %.2f MB, WebPAnimDecoder %.2f MB\n",
              peakExtraBytes([&] { ourPass(bytes, true); }) / 1048576.0,
              peakExtraBytes([&] { peerPass(bytes); }) / 1048576.0);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::path(MOXILO_BINARY_DIR) / "bench-data";
  runShell(MOXILO_SOURCE_DIR "/tools/generators/make_bench_webp.sh '" + dir.string() + "'");
  benchStill(dir / "photo-smooth-q80.webp", 0.5);
  benchStill(dir / "photo-grain-q90.webp", 0.5);
  benchStill(dir / "photo-alpha-q80.webp", 1.1);
  benchStill(dir / "screen-lossless.webp", 1.1);
  benchAnimation(dir / "anim-100.webp");
  return 0;
}
