#include "picture/png/png_decoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <spng.h>
#include <zlib.h>

#include "base/rgb.h"
#include "picture/png/png_chunks.h"
#include "picture/picture_limits.h"
#include "picture/straight_alpha.h"

namespace moxilo {
namespace {

// Where the pixels of each pass lie: pass p gives rows rowStart[p],
// rowStart[p] + rowStep[p], ... and in them columns columnStart[p],
// columnStart[p] + columnStep[p], ... A file without interlacing has one
// pass of every pixel.
struct Passes {
  int count;
  std::array<std::uint32_t, 7> rowStart;
  std::array<std::uint32_t, 7> rowStep;
  std::array<std::uint32_t, 7> columnStart;
  std::array<std::uint32_t, 7> columnStep;
};
constexpr Passes kAdam7{7, {0, 0, 4, 0, 2, 0, 1}, {8, 8, 8, 4, 4, 2, 2}, {0, 4, 0, 2, 0, 1, 0}, {8, 8, 4, 4, 2, 2, 1}};
constexpr Passes kWhole{1, {0}, {1}, {0}, {1}};

std::uint32_t spacedCount(std::uint32_t length, std::uint32_t start, std::uint32_t step) {
  return length > start ? (length - start + step - 1) / step : 0;
}

// What the library is asked for: 16-bit samples in full, to be rounded here
// (its own 8-bit output cuts them); 8 bits with alpha where there is any
// transparency; else plain RGB.
enum class Layout { Rgb8, Rgba8, Rgba16 };

// A 16-bit channel over 16-bit white, rounded once to 8 bits.
inline std::uint8_t blend16(std::uint64_t c, std::uint64_t a) {
  constexpr std::uint64_t kMax = 65535;
  const std::uint64_t scaled = a * c + (kMax - a) * kMax;  // the channel times kMax
  return static_cast<std::uint8_t>((scaled * 255 + kMax * kMax / 2) / (kMax * kMax));
}

void toPixels(Layout layout, const std::uint8_t* in, Pixel* out, std::uint32_t width) {
  switch (layout) {
    case Layout::Rgb8:
      for (std::uint32_t x = 0; x < width; ++x, in += 3) {
        out[x] = pixelOf({in[0], in[1], in[2]});
      }
      return;
    case Layout::Rgba8:
      for (std::uint32_t x = 0; x < width; ++x, in += 4) out[x] = blendOverWhite(in[0], in[1], in[2], in[3]);
      return;
    case Layout::Rgba16: {
      const auto* samples = reinterpret_cast<const std::uint16_t*>(in);
      for (std::uint32_t x = 0; x < width; ++x, samples += 4) {
        const std::uint64_t a = samples[3];
        out[x] = pixelOf({blend16(samples[0], a), blend16(samples[1], a), blend16(samples[2], a)});
      }
      return;
    }
  }
}

// The bytes before the first critical chunk whose CRC is wrong, and whether
// there is one. The library would check a chunk's CRC only once it has
// unpacked the chunk's rows, and that of the last image data chunk not at all;
// checked here first, the rows of a damaged chunk are never shown, and the
// library is spared its own check.
ByteSpan soundPart(ByteSpan bytes, bool& damaged) {
  PngChunks chunks(bytes);
  while (const std::optional<PngChunk> chunk = chunks.next()) {
    if (!chunk->crc) break;
    if (chunk->critical()) {
      uLong crc = crc32(0, nullptr, 0);
      // zlib takes its lengths as unsigned ints.
      for (ByteSpan rest = chunk->typeAndData; !rest.empty();) {
        const ByteSpan piece = rest.first(std::min<std::size_t>(rest.size(), 1u << 30));
        crc = crc32(crc, piece.data(), static_cast<uInt>(piece.size()));
        rest = rest.subspan(piece.size());
      }
      if (crc != *chunk->crc) {
        damaged = true;
        return bytes.first(static_cast<std::size_t>(chunk->start));
      }
      if (chunk->is("IEND")) break;
    }
  }
  return bytes;
}

struct ContextFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

// The first pixels not yet given: row `row` of pass `pass` (counted within the
// pass) and everything after it.
struct Position {
  int pass = 0;
  std::uint32_t row = 0;
};

class PngDecode {
 public:
  PngDecode(RowSink& sink, const spng_ihdr& header)
      : sink_(sink), width_(header.width), height_(header.height),
        passes_(header.interlace_method != 0 ? kAdam7 : kWhole) {}

  // Gives the pixels that damaged data left out, white; false when no pixel
  // came before the damage, so there is no picture.
  bool fillFrom(Position at) {
    if (!anyPixel_) return false;
    for (int p = at.pass; p < passes_.count; ++p) {
      const std::uint32_t first = p == at.pass ? at.row : 0;
      const std::uint32_t rows = passRows(p);
      const std::uint32_t columns = passColumns(p);
      if (first >= rows || columns == 0) continue;
      if (passes_.count == 1) {
        sink_.fillRows(first, rows - first, kWhite, width_);
        continue;
      }
      sink_.fillLattice({passes_.rowStart[p] + first * passes_.rowStep[p], passes_.rowStep[p], rows - first,
                         passes_.columnStart[p], passes_.columnStep[p], columns},
                        kWhite);
    }
    return true;
  }

  // A row decoded but not needed: it counts as a pixel come before damage.
  void passOver() { anyPixel_ = true; }

  void give(int pass, std::uint32_t y, std::span<const Pixel> pixels) {
    anyPixel_ = true;
    if (passes_.count == 1) {
      sink_.row(y, pixels);
    } else {
      sink_.sparseRow(y, passes_.columnStart[pass], passes_.columnStep[pass], pixels.first(passColumns(pass)));
    }
  }

  // Whether the library's next row lies in the picture.
  bool holds(const spng_row_info& info) const {
    return info.pass >= 0 && info.pass < passes_.count && info.row_num < height_ &&
           info.scanline_idx < passRows(info.pass) && passColumns(info.pass) > 0;
  }

  std::uint32_t passRows(int p) const { return spacedCount(height_, passes_.rowStart[p], passes_.rowStep[p]); }
  std::uint32_t passColumns(int p) const {
    return spacedCount(width_, passes_.columnStart[p], passes_.columnStep[p]);
  }

 private:
  RowSink& sink_;
  std::uint32_t width_;
  std::uint32_t height_;
  Passes passes_;
  bool anyPixel_ = false;
};

DecodeStatus run(spng_ctx* ctx, ByteSpan bytes, RowSink& sink, const DecodeRequest& request) {
  spng_set_image_limits(ctx, kMaxPictureSide, kMaxPictureSide);
  spng_set_chunk_limits(ctx, kMaxPngChunkSize, kMaxPngChunkCache);
  spng_set_crc_action(ctx, SPNG_CRC_USE, SPNG_CRC_DISCARD);
  bool damaged = false;
  const ByteSpan sound = soundPart(bytes, damaged);
  if (spng_set_png_buffer(ctx, sound.data(), sound.size()) != 0) return DecodeStatus::Corrupt;
  spng_ihdr header{};
  const int headerError = spng_get_ihdr(ctx, &header);
  if (headerError == SPNG_EUSER_WIDTH || headerError == SPNG_EUSER_HEIGHT) return DecodeStatus::OverLimit;
  if (headerError != 0) return headerError == SPNG_EOF && !damaged ? DecodeStatus::Truncated : DecodeStatus::Corrupt;
  if (!withinPictureLimits(header.width, header.height)) return DecodeStatus::OverLimit;

  spng_trns transparency{};
  const bool hasTransparency = header.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
                               header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ||
                               spng_get_trns(ctx, &transparency) == 0;
  const Layout layout = header.bit_depth == 16 ? Layout::Rgba16 : hasTransparency ? Layout::Rgba8 : Layout::Rgb8;
  const int format = layout == Layout::Rgba16 ? SPNG_FMT_RGBA16 : layout == Layout::Rgba8 ? SPNG_FMT_RGBA8 : SPNG_FMT_RGB8;
  const std::size_t rowBytes = std::size_t{header.width} * (layout == Layout::Rgba16 ? 8 : layout == Layout::Rgba8 ? 4 : 3);
  if (spng_decode_image(ctx, nullptr, 0, format, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE) != 0) {
    return DecodeStatus::Corrupt;
  }
  if (!sink.begin(header.width, header.height)) return DecodeStatus::OverLimit;

  const NeededPart& needed = request.part;
  const bool rowByRow = header.interlace_method == 0;
  const std::uint32_t top = rowByRow ? std::min(needed.top, header.height) : 0;
  const std::uint32_t end =
      rowByRow ? static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{needed.top} + needed.height, header.height))
               : header.height;

  PngDecode decode(sink, header);
  std::vector<std::uint8_t> samples(rowBytes);
  std::vector<Pixel> pixels(header.width);
  Position next;
  for (;;) {
    if (request.cancelled()) return DecodeStatus::Cancelled;
    spng_row_info info{};
    if (spng_get_row_info(ctx, &info) != 0 || !decode.holds(info)) break;
    if (info.row_num >= end) return DecodeStatus::Ok;
    next = {info.pass, info.scanline_idx};
    const int status = spng_decode_scanline(ctx, samples.data(), samples.size());
    if (status != 0 && status != SPNG_EOI) break;
    if (info.row_num < top) {
      decode.passOver();
    } else {
      const std::uint32_t columns = decode.passColumns(info.pass);
      toPixels(layout, samples.data(), pixels.data(), columns);
      decode.give(info.pass, info.row_num, {pixels.data(), columns});
    }
    if (status == SPNG_EOI) return DecodeStatus::Ok;
  }
  return decode.fillFrom(next) ? DecodeStatus::Ok : DecodeStatus::Corrupt;
}

}  // namespace

DecodeStatus decodePng(ByteSpan bytes, RowSink& sink, const DecodeRequest& request) {
  const std::unique_ptr<spng_ctx, ContextFree> ctx(spng_ctx_new(0));
  if (!ctx) return DecodeStatus::OverLimit;
  return run(ctx.get(), bytes, sink, request);
}

std::optional<Size> pngStoredSize(ByteSpan bytes) {
  constexpr std::uint64_t kIhdrLength = 13;
  const std::uint64_t at = kPngSignature.size();
  ByteReader header(bytes);
  if (!holdsText(bytes, 0, kPngSignature) || header.u32be(at) != kIhdrLength || !header.holds(at + 4, "IHDR")) {
    return std::nullopt;
  }
  const std::uint32_t width = header.u32be(at + 8);
  const std::uint32_t height = header.u32be(at + 12);
  if (!header.ok() || !withinPictureLimits(width, height)) return std::nullopt;
  return Size{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace moxilo
