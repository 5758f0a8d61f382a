// moxilo-probe: a developer's look at a picture file through exactly the
// program's recognition, decoders and scalers.
//
//   moxilo-probe FILE                   kind, size (upright), frame count and
//                                       delays, a still picture's orientation
//   moxilo-probe FILE --full OUT        the full-size still image, upright
//                                       as its orientation says
//   moxilo-probe FILE --scaled OUT      the still image (or an animation's
//       [--sample] [--box WxH]          first frame) scaled to the box
//                                       (colour-on-colour; box size, 136x130)
//   moxilo-probe FILE --frames PREFIX   each composed frame of one pass of an
//                                       animation, PREFIX-000.ppm and so on
//   moxilo-probe FILE --against-full    how far the scaled still image (area
//       [--box WxH]                     averaging) is from the exact area
//                                       average of the full-size picture
//   moxilo-probe FILE --region X Y W H OUT
//       [--box WxH] [--opened]          the zoomed view of the rectangle
//                                       (X, Y, W, H) of the upright picture,
//                                       in picture pixels, decoded at the
//                                       detail it needs, as the box shows it;
//                                       with --opened, as the program does
//                                       after opening the file (helped by
//                                       what the open kept), printing the
//                                       time of the view's decode alone
// OUT ending in .pam is written as PAM, anything else as binary PPM.
// Exit code: 0 when the file is a picture, 1 when it gives nothing, 2 on misuse.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "picture/animation.h"
#include "picture/area_scaler.h"
#include "picture/decoded_picture.h"
#include "picture/full_size_sink.h"
#include "picture/gif/gif_animation.h"
#include "picture/icon_directory.h"
#include "picture/orientation.h"
#include "picture/recognise.h"
#include "picture/sample_scaler.h"
#include "picture/zoom/region_decode.h"
#include "picture/zoom/working_copy.h"

namespace moxilo {
namespace {

constexpr Size kProgramBox = kPictureBox;

bool writeImage(const std::string& path, Size size, std::span<const Pixel> pixels) {
  std::ofstream out(path, std::ios::binary);
  const bool pam = path.size() >= 4 && path.compare(path.size() - 4, 4, ".pam") == 0;
  if (pam) {
    out << "P7\nWIDTH " << size.width << "\nHEIGHT " << size.height
        << "\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n";
  } else {
    out << "P6\n" << size.width << " " << size.height << "\n255\n";
  }
  std::vector<char> rgb;
  rgb.reserve(pixels.size() * 3);
  for (const Pixel p : pixels) {
    rgb.push_back(static_cast<char>(p >> 16));
    rgb.push_back(static_cast<char>(p >> 8));
    rgb.push_back(static_cast<char>(p));
  }
  out.write(rgb.data(), static_cast<std::streamsize>(rgb.size()));
  return static_cast<bool>(out);
}

int nothing(std::string_view why) {
  std::printf("nothing: %.*s\n", static_cast<int>(why.size()), why.data());
  return 1;
}

int describe(ByteSpan bytes, PictureKind kind) {
  std::printf("kind: %.*s\n", static_cast<int>(toString(kind).size()), toString(kind).data());
  const DecodedPicture picture = decodePicture(bytes, kProgramBox, ScaleMode::AreaAverage);
  if (std::holds_alternative<std::monostate>(picture)) return nothing("not decoded");
  if (const auto* icon = std::get_if<IconImage>(&picture)) {
    std::uint32_t index = 0;
    chooseIconEntry(bytes, index);
    std::printf("icon entry: %u\nsize: %dx%d\nbits: %d\nframes: 1\n", index, icon->width, icon->height,
                icon->bitCount);
    return 0;
  }
  if (const auto* animation = std::get_if<std::unique_ptr<Animation>>(&picture)) {
    Animation& a = **animation;
    std::printf("size: %dx%d\nframes: %d\ndelays ms:", a.size().width, a.size().height, a.frameCount());
    std::printf(" %d", a.currentDelayMs());
    for (int k = 1; k < a.frameCount(); ++k) std::printf(" %d", a.advance());
    std::printf("\n");
    return 0;
  }
  StillImage image;
  const DecodeStatus status = decodeFullSize(bytes, kind, image);
  if (status != DecodeStatus::Ok) return nothing(toString(status));
  std::printf("size: %dx%d\nframes: 1\norientation: %d\n", image.size.width, image.size.height,
              static_cast<int>(pictureOrientation(bytes, kind)));
  return 0;
}

int writeFull(ByteSpan bytes, PictureKind kind, const std::string& out) {
  StillImage image;
  const DecodeStatus status = decodeFullSize(bytes, kind, image);
  if (status != DecodeStatus::Ok) return nothing(toString(status));
  return writeImage(out, image.size, image.pixels) ? 0 : 2;
}

int writeScaled(ByteSpan bytes, Size box, ScaleMode mode, const std::string& out) {
  const DecodedPicture picture = decodePicture(bytes, box, mode);
  if (const auto* animation = std::get_if<std::unique_ptr<Animation>>(&picture)) {
    // The first frame, as the picture box shows it.
    const StillImage first = scaledCanvas(**animation, box, mode);
    if (first.pixels.empty()) return nothing("no box of that size");
    return writeImage(out, first.size, first.pixels) ? 0 : 2;
  }
  const auto* still = std::get_if<StillImage>(&picture);
  if (!still) return nothing("no still image");
  return writeImage(out, still->size, still->pixels) ? 0 : 2;
}

int compareWithFull(ByteSpan bytes, PictureKind kind, Size box) {
  StillImage image;
  const DecodeStatus status = decodeFullSize(bytes, kind, image);
  if (status != DecodeStatus::Ok) return nothing(toString(status));
  AreaScaler exact(box);
  if (!exact.begin(static_cast<std::uint32_t>(image.size.width), static_cast<std::uint32_t>(image.size.height))) {
    return nothing("no box of that size");
  }
  const auto width = static_cast<std::size_t>(image.size.width);
  for (std::size_t y = 0; y < static_cast<std::size_t>(image.size.height); ++y) {
    exact.row(static_cast<std::uint32_t>(y), std::span(image.pixels).subspan(y * width, width));
  }
  const StillImage want = exact.take();
  const DecodedPicture picture = decodePicture(bytes, box, ScaleMode::AreaAverage);
  const auto* have = std::get_if<StillImage>(&picture);
  if (!have || have->pixels.size() != want.pixels.size()) return nothing("no still image");
  int largest = 0;
  double total = 0;
  for (std::size_t k = 0; k < want.pixels.size(); ++k) {
    for (const int shift : {16, 8, 0}) {
      const int d = std::abs(static_cast<int>((have->pixels[k] >> shift) & 0xFF) -
                             static_cast<int>((want.pixels[k] >> shift) & 0xFF));
      largest = std::max(largest, d);
      total += d;
    }
  }
  std::printf("largest difference: %d\nmean difference: %.3f\n", largest, total / (3.0 * want.pixels.size()));
  return 0;
}

int writeRegion(ByteSpan bytes, const PictureRect& rect, Size box, bool opened, const std::string& out) {
  StillImage view;
  WorkingCopy copy;
  // Without the open, what the headers give, as the open learns it.
  std::optional<StillSource> source;
  if (opened && std::holds_alternative<StillImage>(decodePicture(bytes, box, ScaleMode::AreaAverage, &copy))) {
    source = copy.source;
  } else if (!opened) {
    source = readStillSource(bytes);
  }
  if (!source) return nothing("no still picture");
  const auto start = std::chrono::steady_clock::now();
  const DecodeStatus status = decodeView(bytes, *source, rect, box, view);
  if (opened) {
    std::printf("view decoded in %.2f ms%s\n",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
                source->kept ? ", from what the open kept" : "");
  }
  if (status != DecodeStatus::Ok) return nothing(toString(status));
  if (view.pixels.empty()) return nothing("no view of that rectangle");
  return writeImage(out, view.size, view.pixels) ? 0 : 2;
}

int writeFrames(ByteSpan bytes, const std::string& prefix) {
  std::unique_ptr<GifAnimation> animation = GifAnimation::create(bytes);
  if (!animation) return nothing("no animation");
  for (int k = 0; k < animation->frameCount(); ++k) {
    if (k > 0) animation->advance();
    char name[16];
    std::snprintf(name, sizeof name, "-%03d.ppm", k);
    FullSizeSink canvas;
    if (!animation->drawCanvas(canvas) || !writeImage(prefix + name, animation->size(), canvas.image().pixels)) {
      return 2;
    }
  }
  return 0;
}

int usage() {
  std::fprintf(stderr,
               "usage: moxilo-probe FILE [--full OUT | --scaled OUT [--sample] [--box WxH] | --frames PREFIX |\n"
               "                          --against-full [--box WxH] | --region X Y W H OUT [--box WxH] [--opened]]\n");
  return 2;
}

int run(int argc, char** argv) {
  if (argc < 2) return usage();
  std::ifstream in(argv[1], std::ios::binary | std::ios::ate);
  if (!in) return usage();
  // One read of the file's size: the benchmarks time this tool as a process.
  ByteBuffer bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return usage();
  std::string action, out;
  Size box = kProgramBox;
  ScaleMode mode = ScaleMode::AreaAverage;
  bool opened = false;
  PictureRect rect;
  for (int k = 2; k < argc; ++k) {
    const std::string_view arg = argv[k];
    if ((arg == "--full" || arg == "--scaled" || arg == "--frames") && k + 1 < argc) {
      action = arg;
      out = argv[++k];
    } else if (arg == "--region" && k + 5 < argc) {
      action = arg;
      if (std::sscanf(argv[k + 1], "%lf", &rect.left) != 1 || std::sscanf(argv[k + 2], "%lf", &rect.top) != 1 ||
          std::sscanf(argv[k + 3], "%lf", &rect.width) != 1 || std::sscanf(argv[k + 4], "%lf", &rect.height) != 1) {
        return usage();
      }
      out = argv[k + 5];
      k += 5;
    } else if (arg == "--against-full") {
      action = arg;
    } else if (arg == "--sample") {
      mode = ScaleMode::Sample;
    } else if (arg == "--opened") {
      opened = true;
    } else if (arg == "--box" && k + 1 < argc) {
      if (std::sscanf(argv[++k], "%dx%d", &box.width, &box.height) != 2) return usage();
    } else {
      return usage();
    }
  }
  const std::optional<PictureKind> kind = recognisePicture(bytes);
  if (!kind) return nothing("not recognised");
  if (action.empty()) return describe(bytes, *kind);
  if (action == "--full") return writeFull(bytes, *kind, out);
  if (action == "--scaled") return writeScaled(bytes, box, mode, out);
  if (action == "--against-full") return compareWithFull(bytes, *kind, box);
  if (action == "--region") return writeRegion(bytes, rect, box, opened, out);
  return writeFrames(bytes, out);
}

}  // namespace
}  // namespace moxilo

int main(int argc, char** argv) { return moxilo::run(argc, argv); }
