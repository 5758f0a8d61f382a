// PNG pictures: every colour type and bit depth, interlaced or not, against
// pixels worked out here; 16-bit rounding, transparency over white, damaged
// and broken files, an APNG and the limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "picture/animation.h"
#include "picture/area_scaler.h"
#include "picture/decoded_picture.h"
#include "picture/full_size_sink.h"
#include "picture/picture_limits.h"
#include "picture/png/png_decoder.h"
#include "picture/sample_scaler.h"
#include "tests/unit/png_test_file.h"

namespace moxilo {
namespace {

using test::makePng;
using test::PngTestFile;
using test::pngChunk;

constexpr Pixel kWhite = 0xFFFFFF;

Pixel rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return (r << 16) | (g << 8) | b; }

// Which Adam7 pass (0..6) holds pixel (x, y).
int adam7Pass(std::uint32_t x, std::uint32_t y) {
  static constexpr int kPass[8][8] = {
      {0, 5, 3, 5, 1, 5, 3, 5}, {6, 6, 6, 6, 6, 6, 6, 6}, {4, 5, 4, 5, 4, 5, 4, 5}, {6, 6, 6, 6, 6, 6, 6, 6},
      {2, 5, 3, 5, 2, 5, 3, 5}, {6, 6, 6, 6, 6, 6, 6, 6}, {4, 5, 4, 5, 4, 5, 4, 5}, {6, 6, 6, 6, 6, 6, 6, 6}};
  return kPass[y % 8][x % 8];
}

// A picture made in a test and the pixels it must give.
struct Picture {
  PngTestFile file;
  std::vector<Pixel> want;
};

// Samples of `width` x `height` pixels from `sample(x, y, channel)`, with the
// wanted pixel of each from `pixel(x, y)`.
Picture makePicture(PngTestFile file, const std::function<std::uint16_t(std::uint32_t, std::uint32_t, int)>& sample,
                    const std::function<Pixel(std::uint32_t, std::uint32_t)>& pixel) {
  Picture p{std::move(file), {}};
  const int channels = test::pngChannels(p.file.colourType);
  for (std::uint32_t y = 0; y < p.file.height; ++y) {
    for (std::uint32_t x = 0; x < p.file.width; ++x) {
      for (int c = 0; c < channels; ++c) p.file.samples.push_back(sample(x, y, c));
      p.want.push_back(pixel(x, y));
    }
  }
  return p;
}

StillImage decodeFull(const ByteBuffer& bytes, DecodeStatus want = DecodeStatus::Ok) {
  FullSizeSink sink;
  EXPECT_EQ(decodePng(bytes, sink), want);
  return sink.image();
}

// 13 x 11: every pass of Adam7 has pixels, and rows end in part-filled bytes.
constexpr std::uint32_t kWidth = 13;
constexpr std::uint32_t kHeight = 11;

// Both scalers give from the decoder's rows, runs and lattices what they give
// from `want` (kWidth x kHeight) as whole rows.
void expectScalersTake(const ByteBuffer& bytes, const std::vector<Pixel>& want, const std::string& name) {
  for (const Size box : {Size{5, 4}, Size{29, 17}}) {
    AreaScaler area(box), areaWant(box);
    SampleScaler sample(box), sampleWant(box);
    ASSERT_EQ(decodePng(bytes, area), DecodeStatus::Ok) << name;
    ASSERT_EQ(decodePng(bytes, sample), DecodeStatus::Ok) << name;
    areaWant.begin(kWidth, kHeight);
    sampleWant.begin(kWidth, kHeight);
    for (std::uint32_t y = 0; y < kHeight; ++y) {
      const std::span<const Pixel> row(&want[y * kWidth], kWidth);
      areaWant.row(y, row);
      sampleWant.row(y, row);
    }
    EXPECT_EQ(area.take().pixels, areaWant.take().pixels) << name << ", area average to " << box.width;
    EXPECT_EQ(sample.take().pixels, sampleWant.take().pixels) << name << ", sampled to " << box.width;
  }
}

// Grey levels of a depth spread over the picture; the wanted grey is the level
// times 255 over the largest level.
Picture greyPicture(int depth, bool alpha) {
  const std::uint32_t top = (1u << depth) - 1;
  const auto level = [top](std::uint32_t x, std::uint32_t y) { return (x * 7 + y * 3) % (top + 1); };
  const auto alphaOf = [](std::uint32_t x, std::uint32_t y) { return (x + y) % 3 == 0 ? 255u : (x * 40 + y) % 256; };
  PngTestFile f{kWidth, kHeight, depth, alpha ? 4 : 0};
  return makePicture(
      f,
      [&](std::uint32_t x, std::uint32_t y, int c) {
        const std::uint32_t v = c == 0 ? level(x, y) : alphaOf(x, y) * top / 255;
        return static_cast<std::uint16_t>(v);
      },
      [&](std::uint32_t x, std::uint32_t y) {
        const std::uint32_t g = level(x, y) * 255 / top;
        if (!alpha) return rgb(g, g, g);
        const std::uint32_t a = alphaOf(x, y) * top / 255 * 255 / top;
        const std::uint32_t v = (a * g + (255 - a) * 255 + 127) / 255;
        return rgb(v, v, v);
      });
}

// Colours whose 16-bit samples are the 8-bit ones times 257, so that both
// depths want the same pixels.
Picture colourPicture(int depth, bool alpha) {
  const auto channel = [](std::uint32_t x, std::uint32_t y, int c) { return (x * 19 + y * 53 + c * 101) % 256; };
  const auto alphaOf = [](std::uint32_t x, std::uint32_t y) { return (x + 2 * y) % 4 == 0 ? 255u : (x * 23 + y * 7) % 256; };
  const std::uint32_t scale = depth == 16 ? 257 : 1;
  PngTestFile f{kWidth, kHeight, depth, alpha ? 6 : 2};
  return makePicture(
      f,
      [&](std::uint32_t x, std::uint32_t y, int c) {
        return static_cast<std::uint16_t>((c == 3 ? alphaOf(x, y) : channel(x, y, c)) * scale);
      },
      [&](std::uint32_t x, std::uint32_t y) {
        const std::uint32_t a = alpha ? alphaOf(x, y) : 255;
        const auto over = [&](std::uint32_t c) { return (a * c + (255 - a) * 255 + 127) / 255; };
        return rgb(over(channel(x, y, 0)), over(channel(x, y, 1)), over(channel(x, y, 2)));
      });
}

// A palette of as many entries as the depth allows, each a distinct colour;
// with `transparent`, entry 1 is see-through and entry 2 a quarter opaque.
Picture palettePicture(int depth, bool transparent) {
  const std::uint32_t entries = 1u << depth;
  const auto colour = [](std::uint32_t i) { return rgb((i * 37) % 256, (i * 91 + 5) % 256, (255 - i * 13) % 256); };
  PngTestFile f{kWidth, kHeight, depth, 3};
  for (std::uint32_t i = 0; i < entries; ++i) {
    const Pixel c = colour(i);
    f.palette.insert(f.palette.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                                       static_cast<std::uint8_t>(c)});
  }
  if (transparent) {
    const std::uint8_t alphas[] = {255, 0, 64};
    f.transparency.assign(alphas, alphas + std::min(3u, entries));
  }
  const auto index = [entries](std::uint32_t x, std::uint32_t y) { return (x * 5 + y * 11) % entries; };
  return makePicture(
      f, [&](std::uint32_t x, std::uint32_t y, int) { return static_cast<std::uint16_t>(index(x, y)); },
      [&](std::uint32_t x, std::uint32_t y) {
        const std::uint32_t i = index(x, y);
        const Pixel c = colour(i);
        const std::uint32_t a = !transparent || i == 0 || i > 2 ? 255 : i == 1 ? 0 : 64;
        const auto over = [&](std::uint32_t v) { return (a * v + (255 - a) * 255 + 127) / 255; };
        return rgb(over((c >> 16) & 0xFF), over((c >> 8) & 0xFF), over(c & 0xFF));
      });
}

// Grey or RGB with a tRNS key colour: pixels of that colour are white.
Picture keyedPicture(int colourType, int depth) {
  Picture p = colourType == 0 ? greyPicture(depth, false) : colourPicture(depth, false);
  const int channels = test::pngChannels(colourType);
  const std::vector<std::uint16_t> key(p.file.samples.begin() + 4 * channels,
                                       p.file.samples.begin() + 5 * channels);
  for (const std::uint16_t v : key) {
    p.file.transparency.push_back(static_cast<std::uint8_t>(v >> 8));
    p.file.transparency.push_back(static_cast<std::uint8_t>(v));
  }
  for (std::size_t k = 0; k < p.want.size(); ++k) {
    if (std::equal(key.begin(), key.end(), p.file.samples.begin() + static_cast<std::ptrdiff_t>(k * channels))) {
      p.want[k] = kWhite;
    }
  }
  return p;
}

struct Kind {
  std::string name;
  std::function<Picture()> make;
};

std::vector<Kind> everyKind() {
  std::vector<Kind> kinds;
  for (const int depth : {1, 2, 4, 8, 16}) {
    kinds.push_back({"grey " + std::to_string(depth), [=] { return greyPicture(depth, false); }});
  }
  for (const int depth : {8, 16}) {
    kinds.push_back({"RGB " + std::to_string(depth), [=] { return colourPicture(depth, false); }});
    kinds.push_back({"grey + alpha " + std::to_string(depth), [=] { return greyPicture(depth, true); }});
    kinds.push_back({"RGBA " + std::to_string(depth), [=] { return colourPicture(depth, true); }});
    kinds.push_back({"grey " + std::to_string(depth) + " with a key", [=] { return keyedPicture(0, depth); }});
    kinds.push_back({"RGB " + std::to_string(depth) + " with a key", [=] { return keyedPicture(2, depth); }});
  }
  for (const int depth : {1, 2, 4, 8}) {
    kinds.push_back({"palette " + std::to_string(depth), [=] { return palettePicture(depth, false); }});
    kinds.push_back({"palette " + std::to_string(depth) + " with tRNS", [=] { return palettePicture(depth, true); }});
  }
  return kinds;
}

// Full size exactly; scaled, the same as the wanted pixels scaled row by row.
TEST(PngDecoder, EveryColourTypeAndDepthInterlacedOrNot) {
  for (const Kind& kind : everyKind()) {
    for (const bool interlaced : {false, true}) {
      const std::string name = kind.name + (interlaced ? ", interlaced" : "");
      Picture p = kind.make();
      p.file.interlaced = interlaced;
      const ByteBuffer bytes = makePng(p.file);
      const StillImage full = decodeFull(bytes);
      ASSERT_EQ(full.size.width, static_cast<int>(kWidth)) << name;
      ASSERT_EQ(full.size.height, static_cast<int>(kHeight)) << name;
      for (std::size_t k = 0; k < p.want.size(); ++k) {
        ASSERT_EQ(full.pixels[k], p.want[k]) << name << ": pixel " << k % kWidth << "," << k / kWidth;
      }
      expectScalersTake(bytes, p.want, name);
    }
  }
}

// 16-bit samples are rounded to nearest, not cut to their high byte.
TEST(PngDecoder, SixteenBitSamplesAreRounded) {
  struct Case {
    std::uint16_t sample;
    std::uint32_t want;
  };
  const Case cases[] = {{0x0000, 0}, {0x0080, 0}, {0x0081, 1}, {0x00FF, 1}, {0x7FFF, 127},
                        {0x8080, 128}, {0xFF7E, 254}, {0xFF80, 255}, {0xFFFF, 255}};
  for (const Case& c : cases) {
    for (const int colourType : {0, 2}) {
      PngTestFile f{1, 1, 16, colourType};
      f.samples.assign(static_cast<std::size_t>(test::pngChannels(colourType)), c.sample);
      EXPECT_EQ(decodeFull(makePng(f)).pixels.at(0), rgb(c.want, c.want, c.want))
          << "sample 0x" << std::hex << c.sample << ", colour type " << colourType;
    }
  }
}

// Straight alpha over white: a * c + (1 - a) * 255, rounded, in 16 bits
// before the rounding to 8 for 16-bit files.
TEST(PngDecoder, TransparencyIsBlendedOverWhite) {
  struct Case {
    const char* name;
    int depth;
    std::uint16_t grey;
    std::uint16_t alpha;
    std::uint32_t want;
  };
  const Case cases[] = {
      {"opaque black", 8, 0, 255, 0},
      {"clear black", 8, 0, 0, 255},
      {"half black", 8, 0, 128, 127},
      {"a fifth of 100", 8, 100, 51, 224},
      {"a third of 30", 8, 30, 85, 180},
      {"16-bit half black", 16, 0, 0x8000, 127},
      {"16-bit clear", 16, 0x1234, 0, 255},
      {"16-bit nearly opaque black", 16, 0, 0xFF00, 1},
  };
  for (const Case& c : cases) {
    PngTestFile f{1, 1, c.depth, 4};
    f.samples = {c.grey, c.alpha};
    EXPECT_EQ(decodeFull(makePng(f)).pixels.at(0), rgb(c.want, c.want, c.want)) << c.name;
  }
}

// The offset of the `index`-th chunk of `type` (its length field).
std::size_t chunkAt(const ByteBuffer& bytes, const std::string& type, int index = 0) {
  std::size_t at = 8;
  while (at + 8 <= bytes.size()) {
    const std::uint32_t length = (std::uint32_t{bytes[at]} << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
    if (std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4), bytes.begin() + static_cast<std::ptrdiff_t>(at + 8)) == type &&
        index-- == 0) {
      return at;
    }
    at += 12 + length;
  }
  ADD_FAILURE() << "no " << type;
  return 0;
}

std::uint32_t chunkLength(const ByteBuffer& bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
}

// Replaces the data of the chunk at `at`, with a good CRC.
ByteBuffer withChunkData(const ByteBuffer& bytes, std::size_t at, const ByteBuffer& data) {
  const std::string type(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4), bytes.begin() + static_cast<std::ptrdiff_t>(at + 8));
  ByteBuffer out(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  const ByteBuffer chunk = pngChunk(type, data);
  out.insert(out.end(), chunk.begin(), chunk.end());
  out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at + 12 + chunkLength(bytes, at)), bytes.end());
  return out;
}

ByteBuffer chunkData(const ByteBuffer& bytes, std::size_t at) {
  return {bytes.begin() + static_cast<std::ptrdiff_t>(at + 8),
          bytes.begin() + static_cast<std::ptrdiff_t>(at + 8 + chunkLength(bytes, at))};
}

// The index in file order of the filtered row that holds pixel (x, y).
std::uint32_t fileRow(std::uint32_t x, std::uint32_t y, bool interlaced) {
  if (!interlaced) return y;
  static constexpr std::uint32_t kRowStart[] = {0, 0, 4, 0, 2, 0, 1};
  static constexpr std::uint32_t kRowStep[] = {8, 8, 8, 4, 4, 2, 2};
  static constexpr std::uint32_t kColumnStart[] = {0, 4, 0, 2, 0, 1, 0};
  const int pass = adam7Pass(x, y);
  std::uint32_t before = 0;
  for (int p = 0; p < pass; ++p) {
    if (kWidth > kColumnStart[p]) before += (kHeight - kRowStart[p] + kRowStep[p] - 1) / kRowStep[p];
  }
  return before + (y - kRowStart[pass]) / kRowStep[pass];
}

// Damage in the second IDAT chunk, whose data begins after the first
// `splitAfterRows` rows in file order (for an interlaced file, in the middle
// of its fourth pass). What the first chunk gives stays, the rest is white.
// The library reads each row with the first byte of the next, so the last
// row of the first chunk may be lost with the damage.
TEST(PngDecoder, DamagedDataKeepsWhatCameBeforeIt) {
  struct Damage {
    const char* name;
    std::function<ByteBuffer(const ByteBuffer&)> apply;
  };
  const Damage damages[] = {
      {"bad CRC of the second IDAT",
       [](const ByteBuffer& b) {
         ByteBuffer out = b;
         const std::size_t at = chunkAt(b, "IDAT", 1);
         out[at + 8 + chunkLength(b, at)] ^= 0x01;
         return out;
       }},
      {"a reserved deflate block type",
       [](const ByteBuffer& b) {
         const std::size_t at = chunkAt(b, "IDAT", 1);
         ByteBuffer data = chunkData(b, at);
         data[0] = 0x07;
         return withChunkData(b, at, data);
       }},
      {"zlib data that stops early",
       [](const ByteBuffer& b) {
         const std::size_t at = chunkAt(b, "IDAT", 1);
         return withChunkData(b, at, {});
       }},
      {"file cut in the second IDAT",
       [](const ByteBuffer& b) {
         const std::size_t at = chunkAt(b, "IDAT", 1);
         return ByteBuffer(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(at + 8 + 2));
       }},
  };
  for (const Damage& damage : damages) {
    for (const bool interlaced : {false, true}) {
      const std::string name = std::string(damage.name) + (interlaced ? ", interlaced" : "");
      Picture p = colourPicture(8, false);
      p.file.interlaced = interlaced;
      p.file.splitAfterRows = interlaced ? 7 : 4;
      const ByteBuffer bytes = damage.apply(makePng(p.file));
      const StillImage full = decodeFull(bytes);
      ASSERT_EQ(full.pixels.size(), p.want.size()) << name;
      // The scalers take the white runs and lattices as the same pixels.
      expectScalersTake(bytes, full.pixels, name);
      int lastRowKept = -1;  // unknown
      for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; ++x) {
          const std::uint32_t r = fileRow(x, y, interlaced);
          const Pixel have = full.pixels[y * kWidth + x];
          const Pixel want = p.want[y * kWidth + x];
          if (r + 1 == p.file.splitAfterRows) {
            const int kept = have == want && want != kWhite ? 1 : 0;
            if (lastRowKept < 0) lastRowKept = kept;
            EXPECT_EQ(have, kept == 1 ? want : kWhite) << name << ": pixel " << x << "," << y;
            EXPECT_EQ(kept, lastRowKept) << name << ": pixel " << x << "," << y << " in part of its row";
            continue;
          }
          EXPECT_EQ(have, r < p.file.splitAfterRows ? want : kWhite) << name << ": pixel " << x << "," << y;
        }
      }
    }
  }
}

// Records the whole rows it is given.
class PartRowsSink final : public RowSink {
 public:
  bool begin(std::uint32_t, std::uint32_t) override { return true; }
  void row(std::uint32_t y, std::span<const Pixel> pixels) override {
    rows.push_back({y, {pixels.begin(), pixels.end()}});
  }
  void sparseRow(std::uint32_t, std::uint32_t, std::uint32_t, std::span<const Pixel>) override { ADD_FAILURE(); }

  struct Row {
    std::uint32_t y;
    std::vector<Pixel> pixels;
  };
  std::vector<Row> rows;
};

// A part of a picture stored row by row is given only its rows, and the
// decode ends after them: data damaged below the part never reaches it.
TEST(PngDecoder, APartIsGivenOnlyItsRowsAndTheDecodeEndsAfterThem) {
  Picture p = colourPicture(8, false);
  p.file.splitAfterRows = 8;
  const ByteBuffer whole = makePng(p.file);
  const std::size_t second = chunkAt(whole, "IDAT", 1);
  const ByteBuffer cutBelow(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(second + 8 + 2));
  for (const ByteBuffer& bytes : {whole, cutBelow}) {
    PartRowsSink sink;
    // Rows 3 to 6 only, as the zoomed view of a rectangle asks for its part.
    ASSERT_EQ(decodePng(bytes, sink, {.part = {0, 3, kWidth, 4}}), DecodeStatus::Ok);
    ASSERT_EQ(sink.rows.size(), 4u);
    for (std::uint32_t k = 0; k < 4; ++k) {
      EXPECT_EQ(sink.rows[k].y, 3 + k);
      const auto want = p.want.begin() + (3 + k) * kWidth;
      EXPECT_EQ(sink.rows[k].pixels, std::vector<Pixel>(want, want + kWidth)) << "row " << 3 + k;
    }
  }
}

// Files broken before their first pixel give no picture.
TEST(PngDecoder, BrokenBeforeTheFirstPixelIsNothing) {
  const ByteBuffer good = makePng(colourPicture(8, false).file);
  const std::size_t ihdr = chunkAt(good, "IHDR");
  const auto header = [&](int byte, std::uint8_t value) {
    ByteBuffer data = chunkData(good, ihdr);
    data.at(static_cast<std::size_t>(byte)) = value;
    return withChunkData(good, ihdr, data);
  };
  const auto without = [&](const char* type) {
    const std::size_t at = chunkAt(good, type);
    ByteBuffer out(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(at));
    out.insert(out.end(), good.begin() + static_cast<std::ptrdiff_t>(at + 12 + chunkLength(good, at)), good.end());
    return out;
  };
  struct Case {
    const char* name;
    ByteBuffer bytes;
  };
  ByteBuffer badSignature = good;
  badSignature[1] = 'Q';
  ByteBuffer badHeaderCrc = good;
  badHeaderCrc[ihdr + 8 + 13] ^= 0x80;
  ByteBuffer badFirstIdatCrc = good;
  badFirstIdatCrc[chunkAt(good, "IDAT") + 8 + chunkLength(good, chunkAt(good, "IDAT"))] ^= 0x01;
  const Case cases[] = {
      {"bad signature", badSignature},
      {"bad IHDR CRC", badHeaderCrc},
      {"bad CRC of the only IDAT", badFirstIdatCrc},
      {"no IDAT", without("IDAT")},
      {"bit depth 0", header(8, 0)},
      {"colour type 1", header(9, 1)},
      {"width 0", header(3, 0)},
      {"nothing but the signature", test::pngSignature()},
      {"cut in the header", ByteBuffer(good.begin(), good.begin() + 20)},
  };
  for (const Case& c : cases) {
    FullSizeSink sink;
    EXPECT_NE(decodePng(c.bytes, sink), DecodeStatus::Ok) << c.name;
    EXPECT_TRUE(std::holds_alternative<std::monostate>(decodePicture(c.bytes, {136, 130}, ScaleMode::AreaAverage)))
        << c.name;
  }
}

// An APNG shows its default image, the IDAT one, not the frames after it.
TEST(PngDecoder, AnimatedPngShowsItsDefaultImage) {
  const Picture first = colourPicture(8, false);
  const Picture second = greyPicture(8, false);
  const ByteBuffer firstBytes = makePng(first.file);
  const ByteBuffer secondBytes = makePng(second.file);
  const auto frameControl = [](std::uint32_t sequence) {
    ByteBuffer data;
    for (const std::uint32_t v : {sequence, kWidth, kHeight, 0u, 0u}) test::putBigEndian(data, v);
    data.insert(data.end(), {0, 1, 0, 10, 0, 0});
    return pngChunk("fcTL", data);
  };
  ByteBuffer actl;
  test::putBigEndian(actl, 2);
  test::putBigEndian(actl, 0);
  ByteBuffer fdat;
  test::putBigEndian(fdat, 2);
  const ByteBuffer secondData = chunkData(secondBytes, chunkAt(secondBytes, "IDAT"));
  fdat.insert(fdat.end(), secondData.begin(), secondData.end());

  const std::size_t idat = chunkAt(firstBytes, "IDAT");
  ByteBuffer bytes(firstBytes.begin(), firstBytes.begin() + static_cast<std::ptrdiff_t>(idat));
  for (const ByteBuffer& chunk : {pngChunk("acTL", actl), frameControl(0)}) bytes.insert(bytes.end(), chunk.begin(), chunk.end());
  const std::size_t iend = chunkAt(firstBytes, "IEND");
  bytes.insert(bytes.end(), firstBytes.begin() + static_cast<std::ptrdiff_t>(idat), firstBytes.begin() + static_cast<std::ptrdiff_t>(iend));
  for (const ByteBuffer& chunk : {frameControl(1), pngChunk("fdAT", fdat), pngChunk("IEND", {})}) {
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
  }
  EXPECT_EQ(decodeFull(bytes).pixels, first.want);
}

// Colour chunks change nothing: the samples are shown as they are.
TEST(PngDecoder, ColourChunksAreIgnored) {
  const Picture p = colourPicture(8, false);
  const ByteBuffer plain = makePng(p.file);
  ByteBuffer gamma;
  test::putBigEndian(gamma, 100000);
  const std::size_t idat = chunkAt(plain, "IDAT");
  ByteBuffer bytes(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(idat));
  for (const ByteBuffer& chunk : {pngChunk("gAMA", gamma), pngChunk("sRGB", {0})}) bytes.insert(bytes.end(), chunk.begin(), chunk.end());
  bytes.insert(bytes.end(), plain.begin() + static_cast<std::ptrdiff_t>(idat), plain.end());
  EXPECT_EQ(decodeFull(bytes).pixels, p.want);
}

TEST(PngDecoder, Limits) {
  const auto claim = [](std::uint32_t width, std::uint32_t height) {
    PngTestFile f{1, 1, 8, 0};
    f.samples = {0};
    ByteBuffer bytes = makePng(f);
    const ByteBuffer header = test::pngHeader(width, height, 8, 0, false);
    std::copy(header.begin(), header.end(), bytes.begin() + 8);
    return bytes;
  };
  struct Case {
    const char* name;
    ByteBuffer bytes;
  };
  const Case cases[] = {
      {"wider than the widest", claim(kMaxPictureSide + 1, 1)},
      {"taller than the tallest", claim(1, kMaxPictureSide + 1)},
      {"more pixels than streamed", claim(kMaxPictureSide, kMaxPictureSide)},
  };
  for (const Case& c : cases) {
    FullSizeSink sink;
    EXPECT_EQ(decodePng(c.bytes, sink), DecodeStatus::OverLimit) << c.name;
  }
  // A sink that refuses the picture stops the decoder before any pixel.
  struct Refusing final : RowSink {
    bool begin(std::uint32_t, std::uint32_t) override { return false; }
    void row(std::uint32_t, std::span<const Pixel>) override { ++calls; }
    void sparseRow(std::uint32_t, std::uint32_t, std::uint32_t, std::span<const Pixel>) override { ++calls; }
    int calls = 0;
  } refusing;
  EXPECT_EQ(decodePng(makePng(colourPicture(8, false).file), refusing), DecodeStatus::OverLimit);
  EXPECT_EQ(refusing.calls, 0);
}

// A text chunk past the library's chunk limits does not cost its size.
TEST(PngDecoder, OversizedAncillaryChunk) {
  const Picture p = colourPicture(8, false);
  const ByteBuffer plain = makePng(p.file);
  ByteBuffer text(kMaxPngChunkCache + 16, 'a');
  text[7] = 0;  // keyword "aaaaaaa"
  const std::size_t idat = chunkAt(plain, "IDAT");
  ByteBuffer bytes(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(idat));
  const ByteBuffer chunk = pngChunk("tEXt", text);
  bytes.insert(bytes.end(), chunk.begin(), chunk.end());
  bytes.insert(bytes.end(), plain.begin() + static_cast<std::ptrdiff_t>(idat), plain.end());
  FullSizeSink sink;
  const DecodeStatus status = decodePng(bytes, sink);
  EXPECT_TRUE(status == DecodeStatus::Ok ? sink.image().pixels == p.want : status == DecodeStatus::Corrupt);
}

}  // namespace
}  // namespace moxilo
