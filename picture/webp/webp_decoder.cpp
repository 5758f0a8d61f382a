#include "picture/webp/webp_decoder.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include <webp/decode.h>

#include "picture/webp/webp_animation.h"
#include "picture/webp/webp_pixels.h"

namespace moxilo {
namespace {

struct IDecoderDeleter {
  void operator()(WebPIDecoder* decoder) const { WebPIDelete(decoder); }
};

// The side the library decodes to for `box` on one axis: the picture's own
// when it is not much larger, else kWebPDetailPerBox times the box.
std::uint32_t scaledSide(std::uint32_t side, int boxSide) {
  const std::uint64_t most = std::uint64_t{kWebPDetailPerBox} * static_cast<std::uint32_t>(std::max(boxSide, 1));
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(side, most));
}

// Has the library scale what it decodes (the picture, or its crop) to
// width x height.
void scaleTo(WebPDecoderConfig& config, std::uint32_t width, std::uint32_t height) {
  config.options.use_scaling = 1;
  config.options.scaled_width = static_cast<int>(width);
  config.options.scaled_height = static_cast<int>(height);
  // The loop filter only smooths block edges for the eye; a picture
  // averaged down several times over keeps nothing of it.
  config.options.bypass_filtering = 1;
}

// How the library reads the file: its incremental decoder reads every
// macroblock row of the picture, even where a crop ends higher up, but gives
// the rows decoded before the end of a file that ends early; its one-call
// decoder stops after the crop's last row and gives up on such a file.
enum class Reading { Incremental, CropFirst };

// The rows the incremental decoder makes of `bytes` into config.output's
// buffer of `outHeight` rows: all of them, or those before an early end;
// none for data it refuses.
std::optional<std::uint32_t> decodeIncrementally(ByteSpan bytes, WebPDecoderConfig& config, std::uint32_t outHeight) {
  const std::unique_ptr<WebPIDecoder, IDecoderDeleter> decoder(WebPIDecode(nullptr, 0, &config));
  if (!decoder) return std::nullopt;
  const VP8StatusCode status = WebPIUpdate(decoder.get(), bytes.data(), bytes.size());
  if (status == VP8_STATUS_OK) return outHeight;
  if (status != VP8_STATUS_SUSPENDED) return std::nullopt;
  int decodedRows = 0;
  if (WebPIDecGetRGB(decoder.get(), &decodedRows, nullptr, nullptr, nullptr) == nullptr) return 0;
  return static_cast<std::uint32_t>(std::clamp(decodedRows, 0, static_cast<int>(outHeight)));
}

// Decodes with `config` (its options set) into a buffer of outWidth x
// outHeight and hands the rows to `sink`; rows past an early end are white.
DecodeStatus decodeRows(ByteSpan bytes, WebPDecoderConfig& config, std::uint32_t outWidth, std::uint32_t outHeight,
                        RowSink& sink, Reading reading = Reading::Incremental) {
  if (!sink.begin(outWidth, outHeight)) return DecodeStatus::OverLimit;

  std::vector<Pixel> pixels(std::size_t{outWidth} * outHeight);
  config.output.colorspace = MODE_BGRA;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = reinterpret_cast<std::uint8_t*>(pixels.data());
  config.output.u.RGBA.stride = static_cast<int>(outWidth * sizeof(Pixel));
  config.output.u.RGBA.size = pixels.size() * sizeof(Pixel);

  std::optional<std::uint32_t> rows;
  if (reading == Reading::CropFirst && WebPDecode(bytes.data(), bytes.size(), &config) == VP8_STATUS_OK) {
    rows = outHeight;
  } else {
    rows = decodeIncrementally(bytes, config, outHeight);
  }
  if (!rows) return DecodeStatus::Corrupt;
  const bool opaque = !config.input.has_alpha;
  for (std::uint32_t y = 0; y < *rows; ++y) {
    const std::span<Pixel> row(pixels.data() + std::size_t{y} * outWidth, outWidth);
    if (opaque) {
      for (Pixel& p : row) p = withoutAlpha(p);
    } else {
      for (Pixel& p : row) p = webp::overWhite(p);
    }
    sink.row(y, row);
  }
  if (*rows < outHeight) sink.fillRows(*rows, outHeight - *rows, kWhite, outWidth);
  return DecodeStatus::Ok;
}

// The header's features; Ok or why not.
DecodeStatus readFeatures(ByteSpan bytes, WebPDecoderConfig& config) {
  if (!WebPInitDecoderConfig(&config)) return DecodeStatus::Unsupported;
  const VP8StatusCode header = WebPGetFeatures(bytes.data(), bytes.size(), &config.input);
  if (header == VP8_STATUS_NOT_ENOUGH_DATA) return DecodeStatus::Truncated;
  if (header != VP8_STATUS_OK) return DecodeStatus::Corrupt;
  return DecodeStatus::Ok;
}

bool opaqueLossyStill(const WebPBitstreamFeatures& features) {
  return features.format == kWebPLossyFormat && !features.has_alpha && !features.has_animation;
}

}  // namespace

bool isWebPStill(ByteSpan bytes) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK) return true;
  return !features.has_animation || countWebPFrames(bytes) == 1;
}

DecodeStatus decodeWebP(ByteSpan bytes, RowSink& sink, Size box) {
  WebPDecoderConfig config;
  if (const DecodeStatus header = readFeatures(bytes, config); header != DecodeStatus::Ok) return header;
  if (config.input.has_animation) {
    const auto animation = WebPAnimation::create(bytes);
    if (!animation) return DecodeStatus::Corrupt;
    if (animation->frameCount() != 1) return DecodeStatus::Unsupported;
    return animation->drawCanvas(sink) ? DecodeStatus::Ok : DecodeStatus::OverLimit;
  }

  const auto width = static_cast<std::uint32_t>(config.input.width);
  const auto height = static_cast<std::uint32_t>(config.input.height);
  if (!withinPictureLimits(width, height)) return DecodeStatus::OverLimit;
  // Only an opaque lossy picture is scaled while decoded: the library would
  // shrink alpha and colour apart, and a lossless one is whole in its memory
  // anyway.
  const bool scalable = opaqueLossyStill(config.input) && box.width > 0 && box.height > 0;
  std::uint32_t outWidth = width;
  std::uint32_t outHeight = height;
  if (scalable) {
    outWidth = scaledSide(width, box.width);
    outHeight = scaledSide(height, box.height);
  } else if (std::uint64_t{width} * height > kMaxWebPWholePixels) {
    return DecodeStatus::OverLimit;
  }
  if (outWidth != width || outHeight != height) scaleTo(config, outWidth, outHeight);
  return decodeRows(bytes, config, outWidth, outHeight, sink);
}

std::optional<Size> webPStoredSize(ByteSpan bytes) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK ||
      !withinPictureLimits(static_cast<std::uint32_t>(features.width), static_cast<std::uint32_t>(features.height))) {
    return std::nullopt;
  }
  return Size{features.width, features.height};
}

bool webPDecodesParts(ByteSpan bytes) {
  WebPBitstreamFeatures features;
  return WebPGetFeatures(bytes.data(), bytes.size(), &features) == VP8_STATUS_OK && opaqueLossyStill(features);
}

DecodeStatus decodeWebPPart(ByteSpan bytes, RowSink& sink, const WebPPart& part) {
  WebPDecoderConfig config;
  if (const DecodeStatus header = readFeatures(bytes, config); header != DecodeStatus::Ok) return header;
  if (!opaqueLossyStill(config.input)) return DecodeStatus::Unsupported;
  const auto width = static_cast<std::uint32_t>(config.input.width);
  const auto height = static_cast<std::uint32_t>(config.input.height);
  if (!withinPictureLimits(width, height)) return DecodeStatus::OverLimit;
  // The library moves an odd left or top edge one pixel up and left.
  if (part.width == 0 || part.height == 0 || part.left % 2 != 0 || part.top % 2 != 0 || part.left >= width ||
      part.top >= height || part.width > width - part.left || part.height > height - part.top ||
      part.scaled.width <= 0 || part.scaled.height <= 0 || static_cast<std::uint32_t>(part.scaled.width) > part.width ||
      static_cast<std::uint32_t>(part.scaled.height) > part.height) {
    return DecodeStatus::Unsupported;
  }
  config.options.use_cropping = 1;
  config.options.crop_left = static_cast<int>(part.left);
  config.options.crop_top = static_cast<int>(part.top);
  config.options.crop_width = static_cast<int>(part.width);
  config.options.crop_height = static_cast<int>(part.height);
  // Every macroblock row down to the part's last is read and rebuilt; the
  // library rebuilds them on a second thread while it reads the next.
  config.options.use_threads = 1;
  const auto outWidth = static_cast<std::uint32_t>(part.scaled.width);
  const auto outHeight = static_cast<std::uint32_t>(part.scaled.height);
  if (outWidth != part.width || outHeight != part.height) scaleTo(config, outWidth, outHeight);
  return decodeRows(bytes, config, outWidth, outHeight, sink, Reading::CropFirst);
}

}  // namespace moxilo
