/*
 * Collects a decoder's rows into one whole image and gives decodeFullSize an upright picture.
 * begin() sizes the buffer and fills it with zeros. After that, row, piecedRows and sparseRow
 * write into it only where their checks pass.
 */
#include "picture/full_size_sink.h"

#include <algorithm>

#include "picture/decode_still.h"
#include "picture/orientation.h"
#include "picture/picture_limits.h"

namespace moxilo {

bool FullSizeSink::begin(std::uint32_t width, std::uint32_t height) {
  if (!withinPictureLimits(width, height) || std::uint64_t{width} * height > kMaxCanvasPixels) {
    return false;
  }
  image_.size = {static_cast<int>(width), static_cast<int>(height)};
  image_.pixels.assign(std::size_t{width} * height, 0);
  return true;
}

void FullSizeSink::row(std::uint32_t y, std::span<const Pixel> pixels) {
  const auto width = static_cast<std::size_t>(image_.size.width);
  // Rows outside the picture, or shorter than it, are dropped; pixels past the width are ignored.
  if (y >= static_cast<std::uint32_t>(image_.size.height) || pixels.size() < width) return;
  std::copy_n(pixels.begin(), width, image_.pixels.begin() + static_cast<std::ptrdiff_t>(y * width));
}

void FullSizeSink::piecedRows(std::uint32_t first, std::uint32_t count, std::uint32_t width, Pixel colour,
                              std::span<const RowPiece> pieces) {
  const auto height = static_cast<std::uint32_t>(image_.size.height);
  if (!piecesFit(static_cast<std::uint32_t>(image_.size.width), height, first, count, width, pieces)) return;
  // Each of the `count` rows is first filled with `colour`, then every piece is copied over it at
  // its left offset.
  for (std::uint32_t k = 0; k < count; ++k) {
    const auto out = image_.pixels.begin() + static_cast<std::ptrdiff_t>(std::size_t{first + k} * width);
    std::fill_n(out, width, colour);
    for (const RowPiece& piece : pieces) std::ranges::copy(piece.pixels, out + piece.left);
  }
}

void FullSizeSink::sparseRow(std::uint32_t y, std::uint32_t left, std::uint32_t step,
                             std::span<const Pixel> pixels) {
  const auto width = static_cast<std::uint32_t>(image_.size.width);
  if (!sparseFits(width, static_cast<std::uint32_t>(image_.size.height), y, left, step, pixels.size())) return;
  Pixel* out = &image_.pixels[std::size_t{y} * width + left];
  // A sparse row lands on every step-th column from `left`: left 2 and step 4 fill columns 2, 6,
  // 10 and onward.
  for (std::size_t k = 0; k < pixels.size(); ++k) out[k * step] = pixels[k];
}

DecodeStatus decodeFullSize(ByteSpan bytes, PictureKind kind, StillImage& image) {
  FullSizeSink sink;
  const DecodeStatus status = decodeStill(bytes, kind, sink, {}).status;
  // On failure `image` is left as it was; the orientation is read from the bytes only after a good
  // decode.
  if (status != DecodeStatus::Ok) return status;
  image = turnUpright(sink.take(), pictureOrientation(bytes, kind));
  return status;
}

}  // namespace moxilo
