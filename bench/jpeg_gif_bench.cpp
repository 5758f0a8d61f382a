// Decode-and-scale speed and memory of JPEG and GIF pictures against peers
// measured in the same run:
//   - three 24-megapixel JPEG photos (tools/generators/make_bench_photos.sh: smooth at
//     quality 80, camera-like grain at quality 92, progressive) from bytes to
//     the 136 x 130 box, as whole processes (`moxilo-probe FILE --scaled`)
//     against djpeg's full decode that writes nothing (`djpeg -outfile
//     /dev/null`); goal: at most 0.8 x djpeg on each;
//   - the peak memory of that decode-and-scale beyond the file's bytes (goal:
//     under 4 MB);
//   - the smooth photo with and without an EXIF orientation of 6 (a quarter
//     turn), in process, to the box; goal: the same time within noise;
//   - a 200-frame GIF animation composed frame by frame (and scaled to the box
//     as the animation thread does), against gif2rgb and ImageMagick -coalesce.
// The inputs are made once in the work folder (default: the build folder):
//   jpeg_gif_bench [work-folder]
#include <gif_lib.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "bench/bench_support.h"
#include "picture/area_scaler.h"
#include "picture/decoded_picture.h"
#include "picture/gif/gif_animation.h"

namespace fs = std::filesystem;
using namespace moxilo;
using namespace bench_support;

namespace {

constexpr int kFrames = 200;

const char* const kPhotos[] = {"photo-smooth-q80.jpg", "photo-grain-q92.jpg", "photo-progressive-q85.jpg"};

void makePhotos(const fs::path& dir) {
  runShell(std::string(MOXILO_SOURCE_DIR) + "/tools/generators/make_bench_photos.sh '" + dir.string() + "'");
}

int appendToFile(GifFileType* gif, const GifByteType* data, int count) {
  return static_cast<int>(std::fwrite(data, 1, static_cast<std::size_t>(count), static_cast<FILE*>(gif->UserData)));
}

// A 400 x 300 animation of 200 frames: a full first frame, then 160 x 120
// patches wandering over it with transparency and every disposal method.
fs::path makeGif(const fs::path& dir) {
  const fs::path path = dir / "bench-200-frames.gif";
  if (fs::exists(path)) return path;
  FILE* file = std::fopen(path.c_str(), "wb");
  int error = 0;
  GifFileType* gif = EGifOpen(file, appendToFile, &error);
  std::vector<GifColorType> colours(256);
  for (int i = 0; i < 256; ++i) {
    colours[i] = {static_cast<GifByteType>(i), static_cast<GifByteType>((i * 7) & 0xFF),
                  static_cast<GifByteType>(255 - i)};
  }
  ColorMapObject* map = GifMakeMapObject(256, colours.data());
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, 400, 300, 8, 0, map);
  std::uint32_t seed = 12345;
  auto noise = [&seed] {
    seed = seed * 1103515245 + 12345;
    return static_cast<GifPixelType>((seed >> 16) & 0x3F);
  };
  for (int f = 0; f < kFrames; ++f) {
    const int w = f == 0 ? 400 : 160;
    const int h = f == 0 ? 300 : 120;
    const int left = f == 0 ? 0 : (f * 17) % (400 - w);
    const int top = f == 0 ? 0 : (f * 11) % (300 - h);
    const GifByteType control[4] = {static_cast<GifByteType>(((f % 3 + 1) << 2) | 1), 4, 0, 0};
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
    EGifPutImageDesc(gif, left, top, w, h, false, nullptr);
    std::vector<GifPixelType> row(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        row[x] = ((x / 8 + y / 8 + f) % 5 == 0) ? 0 : static_cast<GifPixelType>((x + y + f) % 192 + noise());
      }
      EGifPutLine(gif, row.data(), w);
    }
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  std::fclose(file);
  return path;
}

void benchJpeg(const fs::path& path) {
  const ByteBuffer bytes = readFile(path);
  std::printf("\nJPEG %s: %.1f MB\n", path.filename().c_str(), bytes.size() / 1e6);
  bool ok = true;
  auto decodeScale = [&](ScaleMode mode) {
    const DecodedPicture picture = decodePicture(bytes, kBox, mode);
    ok = ok && std::holds_alternative<StillImage>(picture);
  };
  std::string djpegCommand = "djpeg -outfile /dev/null '";
  djpegCommand.append(path.string()).append("'");
  std::string probeCommand = MOXILO_PROBE " '";
  probeCommand.append(path.string()).append("' --scaled /dev/null >/dev/null");
  const double djpeg = bestOf(kRuns, [&] { runShell(djpegCommand); });
  const double probe = bestOf(kRuns, [&] { runShell(probeCommand); });
  const double ours = bestOf(kRuns, [&] { decodeScale(ScaleMode::AreaAverage); });
  const double sampled = bestOf(kRuns, [&] { decodeScale(ScaleMode::Sample); });
  if (!ok) std::printf("  DECODE FAILED\n");
  std::printf("  djpeg -outfile /dev/null (process)      %7.1f ms\n", djpeg * 1e3);
  std::printf("  moxilo-probe --scaled (process)         %7.1f ms  ratio %.2f (goal <= 0.8)\n", probe * 1e3,
              probe / djpeg);
  std::printf("  in process: decode + area-average       %7.1f ms  ratio %.2f\n", ours * 1e3, ours / djpeg);
  std::printf("  in process: decode + sample             %7.1f ms  ratio %.2f\n", sampled * 1e3, sampled / djpeg);
  const long long extra = peakExtraBytes([&] { decodeScale(ScaleMode::AreaAverage); });
  std::printf("  peak memory beyond the file's bytes: %.2f MB (goal < 4 MB)\n", extra / 1048576.0);
}

// The photo with an Exif segment after its JFIF one whose orientation says
// "a quarter turn clockwise", as a phone writes a portrait photo.
ByteBuffer withQuarterTurn(const ByteBuffer& jpeg) {
  const std::uint8_t exif[] = {
      0xFF, 0xE1, 0, 34,                          // APP1, its length
      'E',  'x',  'i', 'f', 0, 0,                 // the Exif mark
      'I',  'I',  42, 0, 8, 0, 0, 0,              // TIFF header, IFD0 at 8
      1,    0,                                    // one entry:
      0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0,  // orientation, SHORT, count 1, 6
      0,    0,    0, 0};                          // no next IFD
  std::size_t at = 2;  // after SOI, and after a JFIF segment if one follows
  if (jpeg.size() > 6 && jpeg[2] == 0xFF && jpeg[3] == 0xE0) at = 4 + ((jpeg[4] << 8) | jpeg[5]);
  ByteBuffer out(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(at));
  out.insert(out.end(), std::begin(exif), std::end(exif));
  out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(at), jpeg.end());
  return out;
}

void benchOrientation(const fs::path& path) {
  const ByteBuffer stored = readFile(path);
  const ByteBuffer turned = withQuarterTurn(stored);
  std::printf("\nJPEG %s as stored and with an EXIF orientation of 6, to the box\n", path.filename().c_str());
  auto decodeScale = [](const ByteBuffer& bytes) {
    const DecodedPicture picture = decodePicture(bytes, kBox, ScaleMode::AreaAverage);
    const auto* still = std::get_if<StillImage>(&picture);
    return still && still->size.width == kBox.width && still->size.height == kBox.height ? still->pixels.front()
                                                                                         : ~Pixel{0};
  };
  // The turned picture's top-left corner is the stored one's bottom-left.
  if (decodeScale(stored) == decodeScale(turned)) std::printf("  NOT TURNED\n");
  // Interleaved, so that a busy spell of the machine falls on both alike.
  double storedBest = 1e9, turnedBest = 1e9;
  for (int k = 0; k < 3 * kRuns; ++k) {
    storedBest = std::min(storedBest, bestOf(1, [&] { decodeScale(stored); }));
    turnedBest = std::min(turnedBest, bestOf(1, [&] { decodeScale(turned); }));
  }
  std::printf("  as stored                                   %7.1f ms\n", storedBest * 1e3);
  std::printf("  orientation 6 (scaled to 130 x 136, turned) %7.1f ms  ratio %.3f (goal: 1 within noise)\n",
              turnedBest * 1e3, turnedBest / storedBest);
}

void playAll(GifAnimation& animation, bool scale) {
  for (int i = 1; i < animation.frameCount(); ++i) {
    animation.advance();
    if (!scale) continue;
    AreaScaler scaler(kBox);
    animation.drawCanvas(scaler);
    (void)scaler.take();
  }
}

void benchGif(const fs::path& path) {
  const ByteBuffer bytes = readFile(path);
  const auto probe = GifAnimation::create(bytes);
  if (!probe) {
    std::printf("GIF DECODE FAILED\n");
    return;
  }
  const double pixels = kFrames * 160.0 * 120 / 1e6;
  std::printf("\nGIF %s: %d frames, %d x %d, %.2f MB\n", path.filename().c_str(), probe->frameCount(),
              probe->size().width, probe->size().height, bytes.size() / 1e6);
  const double compose = bestOf(kRuns, [&] {
    const auto animation = GifAnimation::create(bytes);
    playAll(*animation, false);
  });
  const double composeScale = bestOf(kRuns, [&] {
    const auto animation = GifAnimation::create(bytes);
    playAll(*animation, true);
  });
  const double gif2rgb = bestOf(kRuns, [&] { runShell("gif2rgb -1 -o /dev/null '" + path.string() + "'"); });
  const double magick = bestOf(kRuns, [&] { runShell("convert '" + path.string() + "' -coalesce rgb:/dev/null"); });
  std::printf("  gif2rgb (all frames onto one screen)  %7.1f ms\n", gif2rgb * 1e3);
  std::printf("  ImageMagick -coalesce                 %7.1f ms\n", magick * 1e3);
  std::printf("  ours: compose every frame             %7.1f ms  %6.1f Mpx/s  ratio %.2f to gif2rgb, %.2f to "
              "ImageMagick\n",
              compose * 1e3, pixels / compose, compose / gif2rgb, compose / magick);
  std::printf("  ours: compose and scale every frame   %7.1f ms  %.2f ms a frame\n", composeScale * 1e3,
              composeScale * 1e3 / kFrames);
  for (const int passes : {1, 5}) {
    const long long extra = peakExtraBytes([&] {
      const auto animation = GifAnimation::create(bytes);
      for (int p = 0; p < passes; ++p) playAll(*animation, true);
    });
    std::printf("  peak memory playing %d pass(es): %.2f MB (canvas %.2f MB)\n", passes, extra / 1048576.0,
                probe->heldPixels() * sizeof(Pixel) / 1048576.0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::path(MOXILO_BINARY_DIR) / "bench-data";
  fs::create_directories(dir);
  makePhotos(dir);
  for (const char* photo : kPhotos) benchJpeg(dir / photo);
  benchOrientation(dir / kPhotos[0]);
  benchGif(makeGif(dir));
  return 0;
}
