/*
 * Reads the block structure of a GIF without decoding image data. It reads the logical screen and
 * its global colour table, then each frame as the extensions before an image descriptor plus the
 * descriptor itself. readGifFrame returns the offset after the frame's data as `end`, which the
 * caller passes back to reach the next frame, so frames are walked one at a time from
 * screen.firstBlock. gifRowAt and gifPalette turn a frame's stream rows and colour table into
 * canvas rows and pixels.
 */
#include "picture/gif/gif_blocks.h"

#include <algorithm>

#include "base/rgb.h"
#include "picture/animation.h"
#include "picture/byte_reads.h"

namespace moxilo {
namespace {

constexpr std::size_t kHeaderBytes = 13;  // signature and logical screen descriptor
constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kImage = 0x2C;
constexpr std::uint8_t kGraphicControl = 0xF9;

// Bit 0x80 says a table follows, and the low three bits n give 2^(n+1) entries of 3 bytes each: n
// = 7 gives 256 entries, 768 bytes.
std::size_t colourTableBytes(std::uint8_t packed) {
  return (packed & 0x80) ? 3 * (std::size_t{2} << (packed & 0x07)) : 0;
}

// Skips a chain of sub-blocks starting at `at`; the offset after its zero
// terminator, or nullopt when the bytes end first.
std::optional<std::size_t> skipSubBlocks(ByteReader& gif, std::size_t at) {
  while (gif.fitsAt(at, 1)) {
    const std::size_t length = gif.u8(at);
    if (length == 0) return at + 1;
    at += 1 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<GifScreen> readGifScreen(ByteSpan bytes) {
  if (bytes.size() <= kHeaderBytes) return std::nullopt;
  ByteReader gif(bytes);
  GifScreen screen;
  screen.size = {static_cast<int>(gif.u16le(6)), static_cast<int>(gif.u16le(8))};
  const std::size_t tableBytes = colourTableBytes(gif.u8(10));
  screen.globalColours = gif.span(kHeaderBytes, tableBytes);
  if (!gif.ok()) return std::nullopt;
  screen.firstBlock = kHeaderBytes + tableBytes;
  // A screen of zero width or height takes the extent of the first frame instead: left plus width,
  // by top plus height.
  if (screen.size.width == 0 || screen.size.height == 0) {
    const auto first = readGifFrame(bytes, screen, screen.firstBlock);
    if (!first) return std::nullopt;
    screen.size = {static_cast<int>(first->left + first->width),
                   static_cast<int>(first->top + first->height)};
    if (screen.size.width == 0 || screen.size.height == 0) return std::nullopt;
  }
  return screen;
}

std::optional<GifFrame> readGifFrame(ByteSpan bytes, const GifScreen& screen, std::size_t offset) {
  ByteReader gif(bytes);
  GifFrame frame;
  frame.delayMs = kZeroDelayMs;
  std::size_t at = offset;
  while (gif.fitsAt(at, 1)) {
    const std::uint8_t introducer = gif.u8(at);
    if (introducer == kExtension) {
      if (!gif.fitsAt(at, 2)) return std::nullopt;
      const std::size_t data = at + 2;
      // Graphic control: block size 4, packed fields, delay, transparent index.
      if (gif.u8(at + 1) == kGraphicControl && gif.fitsAt(data, 5) && gif.u8(data) >= 4) {
        const std::uint8_t packed = gif.u8(data + 1);
        const unsigned disposal = (packed >> 2) & 0x07;
        // Disposal methods 2 and 3 both restore what lay under the frame. The delay is in
        // hundredths of a second, so 5 becomes 50 ms.
        frame.disposal = (disposal == 2 || disposal == 3) ? GifDisposal::RestoreUnder
                                                          : GifDisposal::Keep;
        const std::uint32_t delay = gif.u16le(data + 2);
        frame.delayMs = delay == 0 ? kZeroDelayMs : static_cast<int>(delay) * 10;
        frame.transparentIndex.reset();
        if (packed & 0x01) frame.transparentIndex = gif.u8(data + 4);
      }
      const auto next = skipSubBlocks(gif, data);
      if (!next) return std::nullopt;
      at = *next;
      continue;
    }
    // Any other introducer, the trailer included, ends the frames.
    if (introducer != kImage) return std::nullopt;

    // Image descriptor: left, top, width, height, packed fields.
    if (!gif.fitsAt(at, 10)) return std::nullopt;
    frame.left = gif.u16le(at + 1);
    frame.top = gif.u16le(at + 3);
    frame.width = gif.u16le(at + 5);
    frame.height = gif.u16le(at + 7);
    const std::uint8_t packed = gif.u8(at + 9);
    frame.interlaced = (packed & 0x40) != 0;
    const std::size_t localBytes = colourTableBytes(packed);
    const ByteSpan local = gif.span(at + 10, localBytes);
    if (!gif.ok()) return std::nullopt;
    frame.colours = localBytes ? local : screen.globalColours;
    // The data begins with a code size byte. `end` is past its sub-blocks, or the end of the bytes
    // when they are cut short, so the next read from there finds nothing.
    frame.dataStart = at + 10 + localBytes;
    // The code size byte, then the sub-blocks.
    frame.end = frame.dataStart < bytes.size()
                    ? skipSubBlocks(gif, frame.dataStart + 1).value_or(bytes.size())
                    : bytes.size();
    return frame;
  }
  return std::nullopt;
}

std::uint32_t gifRowAt(const GifFrame& frame, std::uint32_t streamRow) {
  if (!frame.interlaced) return streamRow;
  const std::uint32_t h = frame.height;
  // Interlaced rows come in four passes: every 8th row from 0, every 8th from 4, every 4th from 2,
  // then every 2nd from 1. For a height of 10 the passes hold 2, 1, 2 and 5 rows, so stream row 3
  // is canvas row 2.
  const std::uint32_t pass1 = (h + 7) / 8;
  if (streamRow < pass1) return streamRow * 8;
  streamRow -= pass1;
  const std::uint32_t pass2 = (h + 3) / 8;
  if (streamRow < pass2) return 4 + streamRow * 8;
  streamRow -= pass2;
  const std::uint32_t pass3 = (h + 1) / 4;
  if (streamRow < pass3) return 2 + streamRow * 4;
  streamRow -= pass3;
  return 1 + streamRow * 2;
}

GifPalette gifPalette(const GifFrame& frame) {
  GifPalette palette{};
  const ByteRows table(frame.colours, 3);  // red, green, blue
  // Entries past a short table stay zero from the initialiser, and a table longer than the palette
  // is cut to the palette's size.
  const std::uint64_t entries = std::min<std::uint64_t>(table.count(), palette.size());
  for (std::size_t i = 0; i < entries; ++i) {
    const ByteSpan rgb = table.row(i);
    palette[i] = pixelOf({rgb[0], rgb[1], rgb[2]});
  }
  if (frame.transparentIndex) palette[*frame.transparentIndex] = kGifTransparent;
  return palette;
}

}  // namespace moxilo
