#include "picture/webp/webp_decoder.h"

#include <algorithm>
#include <memory>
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

}  // namespace

bool isWebPStill(ByteSpan bytes) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK) return true;
  return !features.has_animation || countWebPFrames(bytes) == 1;
}

DecodeStatus decodeWebP(ByteSpan bytes, RowSink& sink, Size box) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return DecodeStatus::Unsupported;
  const VP8StatusCode header = WebPGetFeatures(bytes.data(), bytes.size(), &config.input);
  if (header == VP8_STATUS_NOT_ENOUGH_DATA) return DecodeStatus::Truncated;
  if (header != VP8_STATUS_OK) return DecodeStatus::Corrupt;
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
  const bool scalable = config.input.format == 1 && !config.input.has_alpha && box.width > 0 && box.height > 0;
  std::uint32_t outWidth = width;
  std::uint32_t outHeight = height;
  if (scalable) {
    outWidth = scaledSide(width, box.width);
    outHeight = scaledSide(height, box.height);
  } else if (std::uint64_t{width} * height > kMaxWebPWholePixels) {
    return DecodeStatus::OverLimit;
  }
  if (!sink.begin(outWidth, outHeight)) return DecodeStatus::OverLimit;

  std::vector<Pixel> pixels(std::size_t{outWidth} * outHeight);
  config.output.colorspace = MODE_BGRA;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = reinterpret_cast<std::uint8_t*>(pixels.data());
  config.output.u.RGBA.stride = static_cast<int>(outWidth * sizeof(Pixel));
  config.output.u.RGBA.size = pixels.size() * sizeof(Pixel);
  if (outWidth != width || outHeight != height) {
    config.options.use_scaling = 1;
    config.options.scaled_width = static_cast<int>(outWidth);
    config.options.scaled_height = static_cast<int>(outHeight);
    // The loop filter only smooths block edges for the eye; a picture
    // averaged down several times over keeps nothing of it.
    config.options.bypass_filtering = 1;
  }

  const std::unique_ptr<WebPIDecoder, IDecoderDeleter> decoder(WebPIDecode(nullptr, 0, &config));
  if (!decoder) return DecodeStatus::Corrupt;
  const VP8StatusCode status = WebPIUpdate(decoder.get(), bytes.data(), bytes.size());
  if (status != VP8_STATUS_OK && status != VP8_STATUS_SUSPENDED) return DecodeStatus::Corrupt;

  int decodedRows = 0;
  if (status == VP8_STATUS_OK) {
    decodedRows = static_cast<int>(outHeight);
  } else if (WebPIDecGetRGB(decoder.get(), &decodedRows, nullptr, nullptr, nullptr) == nullptr) {
    decodedRows = 0;
  }
  const auto rows = static_cast<std::uint32_t>(std::clamp(decodedRows, 0, static_cast<int>(outHeight)));
  const bool opaque = !config.input.has_alpha;
  for (std::uint32_t y = 0; y < rows; ++y) {
    const std::span<Pixel> row(pixels.data() + std::size_t{y} * outWidth, outWidth);
    if (opaque) {
      for (Pixel& p : row) p = withoutAlpha(p);
    } else {
      for (Pixel& p : row) p = webp::overWhite(p);
    }
    sink.row(y, row);
  }
  if (rows < outHeight) sink.fillRows(rows, outHeight - rows, kWhite, outWidth);
  return DecodeStatus::Ok;
}

}  // namespace moxilo
