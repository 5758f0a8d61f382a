#pragma once
// Small PNG files made in the tests with zlib: any colour type, bit depth and
// interlacing, with the image data split where a test wants to damage it.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/byte_buffer.h"

namespace moxilo::test {

struct PngTestFile {
  std::uint32_t width = 1;
  std::uint32_t height = 1;
  int bitDepth = 8;
  int colourType = 2;  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
  bool interlaced = false;
  // Per pixel, row by row, the samples of its channels (1, 3, 1, 2 or 4 of them).
  std::vector<std::uint16_t> samples;
  std::vector<std::uint8_t> palette;  // RGB triples
  std::vector<std::uint8_t> transparency;  // the tRNS chunk's data, if any
  // The image data is split into IDAT chunks after this many of its filtered
  // rows (in file order: pass by pass when interlaced), with the zlib stream
  // flushed there, so that the rows before the split decode from the first
  // chunk alone. 0: one chunk.
  std::uint32_t splitAfterRows = 0;
};

inline int pngChannels(int colourType) {
  static constexpr std::array<int, 7> kChannels = {1, 0, 3, 1, 2, 0, 4};
  return kChannels.at(static_cast<std::size_t>(colourType));
}

inline void putBigEndian(ByteBuffer& out, std::uint32_t v) {
  const std::uint8_t bytes[] = {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                                static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
  out.insert(out.end(), std::begin(bytes), std::end(bytes));
}

inline ByteBuffer pngChunk(const std::string& type, const ByteBuffer& data) {
  ByteBuffer out;
  out.reserve(12 + data.size());
  putBigEndian(out, static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(crc32(0, nullptr, 0), out.data() + 4, static_cast<uInt>(out.size() - 4));
  putBigEndian(out, static_cast<std::uint32_t>(crc));
  return out;
}

inline ByteBuffer pngSignature() { return {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}; }

inline ByteBuffer pngHeader(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType,
                            bool interlaced) {
  ByteBuffer data;
  putBigEndian(data, width);
  putBigEndian(data, height);
  data.push_back(static_cast<std::uint8_t>(bitDepth));
  data.push_back(static_cast<std::uint8_t>(colourType));
  data.push_back(0);
  data.push_back(0);
  data.push_back(interlaced ? 1 : 0);
  return pngChunk("IHDR", data);
}

// The filtered rows (filter type 0) of the picture in file order.
inline std::vector<ByteBuffer> pngRows(const PngTestFile& f) {
  static constexpr std::array<std::uint32_t, 7> kRowStart = {0, 0, 4, 0, 2, 0, 1};
  static constexpr std::array<std::uint32_t, 7> kRowStep = {8, 8, 8, 4, 4, 2, 2};
  static constexpr std::array<std::uint32_t, 7> kColumnStart = {0, 4, 0, 2, 0, 1, 0};
  static constexpr std::array<std::uint32_t, 7> kColumnStep = {8, 8, 4, 4, 2, 2, 1};
  const int channels = pngChannels(f.colourType);
  std::vector<ByteBuffer> rows;
  const auto addRow = [&](std::uint32_t y, std::uint32_t x0, std::uint32_t step) {
    ByteBuffer row{0};
    std::uint32_t bits = 0;
    int filled = 0;
    for (std::uint32_t x = x0; x < f.width; x += step) {
      for (int c = 0; c < channels; ++c) {
        const std::uint16_t v = f.samples.at((std::size_t{y} * f.width + x) * channels + c);
        if (f.bitDepth == 16) {
          row.push_back(static_cast<std::uint8_t>(v >> 8));
          row.push_back(static_cast<std::uint8_t>(v));
        } else {
          bits = (bits << f.bitDepth) | v;
          filled += f.bitDepth;
          if (filled == 8) {
            row.push_back(static_cast<std::uint8_t>(bits));
            bits = 0;
            filled = 0;
          }
        }
      }
    }
    if (filled > 0) row.push_back(static_cast<std::uint8_t>(bits << (8 - filled)));
    rows.push_back(row);
  };
  if (!f.interlaced) {
    for (std::uint32_t y = 0; y < f.height; ++y) addRow(y, 0, 1);
    return rows;
  }
  for (int p = 0; p < 7; ++p) {
    if (f.width <= kColumnStart[p]) continue;
    for (std::uint32_t y = kRowStart[p]; y < f.height; y += kRowStep[p]) addRow(y, kColumnStart[p], kColumnStep[p]);
  }
  return rows;
}

// Deflates `rows`, the stream flushed after `splitAfterRows` of them; the two
// halves of the compressed bytes.
inline std::vector<ByteBuffer> deflateRows(const std::vector<ByteBuffer>& rows, std::uint32_t splitAfterRows) {
  z_stream z{};
  deflateInit(&z, Z_DEFAULT_COMPRESSION);
  std::vector<ByteBuffer> parts(1);
  std::array<std::uint8_t, 4096> buffer{};
  const auto pump = [&](const ByteBuffer& in, int flush) {
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    do {
      z.next_out = buffer.data();
      z.avail_out = buffer.size();
      deflate(&z, flush);
      parts.back().insert(parts.back().end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
    } while (z.avail_out == 0);
  };
  for (std::size_t k = 0; k < rows.size(); ++k) {
    pump(rows[k], Z_NO_FLUSH);
    if (k + 1 == splitAfterRows) {
      pump({}, Z_FULL_FLUSH);
      parts.emplace_back();
    }
  }
  pump({}, Z_FINISH);
  deflateEnd(&z);
  return parts;
}

inline ByteBuffer makePng(const PngTestFile& f) {
  ByteBuffer out = pngSignature();
  const auto append = [&](const ByteBuffer& more) { out.insert(out.end(), more.begin(), more.end()); };
  append(pngHeader(f.width, f.height, f.bitDepth, f.colourType, f.interlaced));
  if (!f.palette.empty()) append(pngChunk("PLTE", f.palette));
  if (!f.transparency.empty()) append(pngChunk("tRNS", f.transparency));
  for (const ByteBuffer& part : deflateRows(pngRows(f), f.splitAfterRows)) append(pngChunk("IDAT", part));
  append(pngChunk("IEND", {}));
  return out;
}

}  // namespace moxilo::test
