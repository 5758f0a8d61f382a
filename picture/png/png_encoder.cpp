/*
 * Turns a StillImage into an 8-bit truecolour PNG with libspng's progressive encoder. The size is
 * checked against the pixel count first. A context set to encode into its own buffer then takes
 * the header. Each row is split into R, G, B bytes and handed over in turn, and the finished
 * buffer is copied out.
 */
#include "picture/png/png_encoder.h"

#include <spng.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace moxilo {
namespace {

struct ContextFree {
  void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using Context = std::unique_ptr<spng_ctx, ContextFree>;

constexpr std::uint8_t kBitDepth = 8;

}  // namespace

std::optional<ByteBuffer> encodePng(const StillImage& image) {
  const Size size = image.size;
  // Width times height must equal the pixel count, since the row loop below indexes the vector by
  // y * width + x.
  if (size.width <= 0 || size.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height)) {
    return std::nullopt;
  }
  const Context context(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!context) return std::nullopt;
  spng_ihdr header{};
  header.width = static_cast<std::uint32_t>(size.width);
  header.height = static_cast<std::uint32_t>(size.height);
  header.bit_depth = kBitDepth;
  header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
  // The progressive encode with finalize takes the rows one by one through spng_encode_row below,
  // and the last row ends the file, so nothing more is called before the buffer is taken.
  if (spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1) != 0 ||
      spng_set_ihdr(context.get(), &header) != 0 ||
      spng_encode_image(context.get(), nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE) != 0) {
    return std::nullopt;
  }
  // One row at a time: the rows are only ever as big as the box.
  const auto width = static_cast<std::size_t>(size.width);
  std::vector<std::uint8_t> row(width * 3);
  for (std::size_t y = 0; y < static_cast<std::size_t>(size.height); ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      const Pixel p = image.pixels[y * width + x];
      // A pixel is 0x00RRGGBB: red is bits 16 to 23, green 8 to 15 and blue 0 to 7, and the top
      // byte is dropped by the casts.
      row[x * 3] = static_cast<std::uint8_t>(p >> 16);
      row[x * 3 + 1] = static_cast<std::uint8_t>(p >> 8);
      row[x * 3 + 2] = static_cast<std::uint8_t>(p);
    }
    const int status = spng_encode_row(context.get(), row.data(), row.size());
    // SPNG_EOI answers the last row, the end of the image, and is not a failure.
    if (status != 0 && status != SPNG_EOI) return std::nullopt;
  }
  std::size_t length = 0;
  int error = 0;
  // The library hands over a buffer of its own allocation, freed with free().
  const std::unique_ptr<void, decltype(&std::free)> encoded(spng_get_png_buffer(context.get(), &length, &error),
                                                            &std::free);
  // A null buffer or a set error gives nothing; either way the unique_ptr frees the library's
  // buffer, after the copy on success.
  if (!encoded || error != 0) return std::nullopt;
  const auto* bytes = static_cast<const std::uint8_t*>(encoded.get());
  return ByteBuffer(bytes, bytes + length);
}

}  // namespace moxilo
