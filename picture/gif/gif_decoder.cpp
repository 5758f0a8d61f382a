#include "picture/gif/gif_decoder.h"

#include <algorithm>
#include <vector>

#include "picture/gif/gif_blocks.h"
#include "picture/gif/gif_frame_decoder.h"
#include "picture/picture_limits.h"

namespace moxilo {
namespace {

constexpr std::uint8_t kTrailer = 0x3B;

}  // namespace

bool isGifStill(ByteSpan bytes) {
  const auto screen = readGifScreen(bytes);
  if (!screen) return false;
  const auto first = readGifFrame(bytes, *screen, screen->firstBlock);
  if (!first) return false;
  const std::size_t rest = bytes.size() - first->end;
  return rest == 0 || (rest == 1 && bytes[first->end] == kTrailer);
}

// Damaged image data (cut short, or an LZW code that makes no sense): the rows
// decoded before the damage are shown, the rest of the picture stays white.
DecodeStatus decodeGifStill(ByteSpan bytes, RowSink& sink) {
  const auto screen = readGifScreen(bytes);
  if (!screen) return DecodeStatus::Truncated;
  const auto frame = readGifFrame(bytes, *screen, screen->firstBlock);
  if (!frame) return DecodeStatus::Truncated;
  const auto width = static_cast<std::uint32_t>(screen->size.width);
  const auto height = static_cast<std::uint32_t>(screen->size.height);
  if (!withinPictureLimits(width, height)) return DecodeStatus::OverLimit;
  // The image's own pixels cost decoding time even where they are clipped.
  if (std::uint64_t{frame->width} * frame->height > kMaxPicturePixels) {
    return DecodeStatus::OverLimit;
  }
  if (!sink.begin(width, height)) return DecodeStatus::OverLimit;

  // Only the image's rows carry data, and only its visible part of each; the
  // white around it and the rows it leaves out go to the sink as runs.
  std::vector<bool> drawn(height, false);
  if (frame->left < width) {
    const GifPalette palette = gifPalette(*frame);
    const std::uint32_t left = frame->left;
    const std::uint32_t shown = std::min(frame->width, width - left);
    std::vector<Pixel> row(shown);
    forEachGifRow(bytes, *frame, height, [&](std::uint32_t y, std::span<const std::uint8_t> indices) {
      for (std::uint32_t x = 0; x < shown; ++x) {
        const Pixel p = palette[indices[x]];
        row[x] = p == kGifTransparent ? kWhite : p;
      }
      sink.paddedRows(y, 1, kWhite, left, row, width - left - shown);
      drawn[y] = true;
    });
  }
  for (std::uint32_t y = 0; y < height;) {
    const std::uint32_t end = static_cast<std::uint32_t>(
        std::find(drawn.begin() + y, drawn.end(), !drawn[y]) - drawn.begin());
    if (!drawn[y]) sink.fillRows(y, end - y, kWhite, width);
    y = end;
  }
  return DecodeStatus::Ok;
}

}  // namespace moxilo
