/*
 * Checks two scalers that turn source rows into a picture of a target size. AreaScaler must give
 * exact values on small grey cases and equal a brute-force area average on random pictures.
 * SampleScaler picks by pixel centre. For both, rows fed bottom-up must give the same result, and
 * so must rows described as pieces on a colour. Both must refuse sizes past the limits at begin.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "picture/area_scaler.h"
#include "picture/full_size_sink.h"
#include "picture/picture_limits.h"
#include "picture/sample_scaler.h"

namespace moxilo {
namespace {

// Pixels in row-major order, width times height of them.
struct Picture {
  Size size;
  std::vector<Pixel> pixels;
};

// Feeds the whole picture through a scaler: begin with the source size, one row call per row
// (top-down, or bottom-up when asked), then take the result.
template <typename Scaler>
StillImage scale(const Picture& source, Size target, bool reverseRows = false) {
  Scaler scaler(target);
  EXPECT_TRUE(scaler.begin(source.size.width, source.size.height));
  const auto w = static_cast<std::size_t>(source.size.width);
  for (int k = 0; k < source.size.height; ++k) {
    const int y = reverseRows ? source.size.height - 1 - k : k;
    scaler.row(y, std::span<const Pixel>(source.pixels).subspan(y * w, w));
  }
  return scaler.take();
}

Picture grey(Size size, std::vector<std::uint8_t> levels) {
  Picture p{size, {}};
  // Multiplying by 0x010101 puts the level in all three channels, so reading blue alone checks the
  // pixel.
  for (const std::uint8_t v : levels) p.pixels.push_back(Pixel{v} * 0x010101);
  return p;
}

std::vector<std::uint8_t> blue(const StillImage& image) {
  std::vector<std::uint8_t> out;
  for (const Pixel p : image.pixels) out.push_back(static_cast<std::uint8_t>(p & 0xFF));
  return out;
}

struct SmallCase {
  const char* name;
  Picture source;
  Size target;
  std::vector<std::uint8_t> want;
};

TEST(PictureAreaScaler, ExactCoverageOnSmallCases) {
  // For 3 to 2, each target pixel covers 1.5 source pixels: (0 + 90/2) / 1.5 = 30 and (90/2 + 180)
  // / 1.5 = 150. The pair 0 and 255 averages 127.5, which rounds up.
  const SmallCase cases[] = {
      {"3x3 to 1x1", grey({3, 3}, {0, 10, 20, 30, 40, 50, 60, 70, 80}), {1, 1}, {40}},
      {"half rounds up", grey({2, 1}, {0, 255}), {1, 1}, {128}},
      {"just below half rounds down", grey({3, 1}, {0, 0, 1}), {1, 1}, {0}},
      {"3 to 2: a middle pixel split in halves", grey({3, 1}, {0, 90, 180}), {2, 1}, {30, 150}},
      {"2 to 3: the middle takes both halves", grey({2, 1}, {0, 90}), {3, 1}, {0, 45, 90}},
      {"vertical 3 to 2", grey({1, 3}, {0, 90, 180}), {1, 2}, {30, 150}},
      {"1x1 fills the box", grey({1, 1}, {77}), {3, 2}, {77, 77, 77, 77, 77, 77}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(blue(scale<AreaScaler>(c.source, c.target)), c.want) << c.name;
  }
}

// Brute force: every source pixel weighted by the exact area it shares with
// each target pixel, in rational arithmetic scaled to integers.
StillImage referenceAreaAverage(const Picture& source, Size target) {
  // Source pixel x spans [x*tw, (x+1)*tw) and target pixel j spans [j*sw, (j+1)*sw), so both grids
  // sit on one integer scale and every overlap is exact.
  const std::int64_t sw = source.size.width, sh = source.size.height, tw = target.width, th = target.height;
  auto overlap = [](std::int64_t a0, std::int64_t a1, std::int64_t b0, std::int64_t b1) {
    return std::max<std::int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
  };
  StillImage out{target, {}};
  for (std::int64_t r = 0; r < th; ++r) {
    for (std::int64_t j = 0; j < tw; ++j) {
      std::int64_t sum[3] = {0, 0, 0};
      for (std::int64_t y = 0; y < sh; ++y) {
        for (std::int64_t x = 0; x < sw; ++x) {
          const std::int64_t weight = overlap(x * tw, (x + 1) * tw, j * sw, (j + 1) * sw) *
                                      overlap(y * th, (y + 1) * th, r * sh, (r + 1) * sh);
          const Pixel p = source.pixels[y * sw + x];
          for (int c = 0; c < 3; ++c) sum[c] += weight * ((p >> (16 - 8 * c)) & 0xFF);
        }
      }
      // A target pixel spans sw by sh units, so its weights add up to sw*sh.
      const std::int64_t area = sw * sh;
      Pixel p = 0;
      // Adding area before dividing by 2*area rounds half up: a sum of 255 over an area of 2 gives
      // (510 + 2) / 4 = 128.
      for (int c = 0; c < 3; ++c) p |= static_cast<Pixel>((2 * sum[c] + area) / (2 * area)) << (16 - 8 * c);
      out.pixels.push_back(p);
    }
  }
  return out;
}

TEST(PictureAreaScaler, MatchesBruteForceInAnyRowOrder) {
  // The seed is fixed, so a failing size repeats.
  std::mt19937 random(7);
  // Shrinking, growing, shrinking one side while growing the other, unchanged, and an exact
  // halving of the width.
  const std::pair<Size, Size> sizes[] = {
      {{17, 13}, {5, 4}}, {{5, 4}, {17, 13}}, {{40, 39}, {13, 13}}, {{7, 1}, {3, 5}}, {{1, 9}, {4, 2}},
      {{29, 31}, {29, 31}}, {{68, 26}, {34, 26}},
  };
  for (const auto& [from, to] : sizes) {
    Picture source{from, {}};
    for (int k = 0; k < from.width * from.height; ++k) source.pixels.push_back(random() & 0xFFFFFF);
    const StillImage want = referenceAreaAverage(source, to);
    EXPECT_EQ(scale<AreaScaler>(source, to).pixels, want.pixels) << from.width << "x" << from.height;
    EXPECT_EQ(scale<AreaScaler>(source, to, true).pixels, want.pixels) << "reversed rows";
  }
}

TEST(PictureSampleScaler, DropsAndRepeatsByCentre) {
  // A target pixel takes the source pixel under its centre, rounded down. For 3 to 5 rows the
  // centres map to 0.3, 0.9, 1.5, 2.1 and 2.7, which pick 10, 10, 20, 30 and 30.
  const SmallCase cases[] = {
      {"4 to 2 keeps the second of each pair", grey({4, 1}, {10, 20, 30, 40}), {2, 1}, {20, 40}},
      {"2 to 4 repeats each twice", grey({2, 1}, {10, 20}), {4, 1}, {10, 10, 20, 20}},
      {"3 to 2", grey({3, 1}, {10, 20, 30}), {2, 1}, {10, 30}},
      {"rows: 3 to 5", grey({1, 3}, {10, 20, 30}), {1, 5}, {10, 10, 20, 30, 30}},
      {"1x1 fills the box", grey({1, 1}, {99}), {2, 2}, {99, 99, 99, 99}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(blue(scale<SampleScaler>(c.source, c.target)), c.want) << c.name;
    EXPECT_EQ(blue(scale<SampleScaler>(c.source, c.target, true)), c.want) << c.name << ", reversed rows";
  }
}

// Rows handed over as pieces of pixels on a colour give exactly what the same
// rows spelled out give: none, one or several pieces, touching or apart, at
// either edge or inside.
template <typename Scaler>
void expectPiecedRowsAsSpelledOut(std::mt19937& random, Size from, Size to) {
  Scaler pieced(to);
  Scaler spelled(to);
  ASSERT_TRUE(pieced.begin(from.width, from.height));
  ASSERT_TRUE(spelled.begin(from.width, from.height));
  const auto width = static_cast<std::uint32_t>(from.width);
  std::uint32_t y = 0;
  while (y < static_cast<std::uint32_t>(from.height)) {
    // One to four rows share a colour and pieces, capped at the rows left.
    const std::uint32_t count = std::min<std::uint32_t>(1 + random() % 4, from.height - y);
    const Pixel colour = random() & 0xFFFFFF;
    std::vector<Pixel> row(width, colour);
    std::vector<Pixel> pixels(width);
    for (Pixel& p : pixels) p = random() & 0xFFFFFF;
    std::vector<RowPiece> pieces;
    // Zero to three pieces, left to right without overlap; a piece may be empty, touch the one
    // before it, or reach either edge.
    for (std::uint32_t x = 0, n = random() % 4; n > 0 && x < width; --n) {
      // This reads as (random() % (width - x + 1)) / 2, so a piece starts anywhere from x to
      // halfway to the right edge.
      const std::uint32_t left = x + random() % (width - x + 1) / 2;
      const std::uint32_t length = random() % (width - left + 1);
      pieces.push_back({left, std::span<const Pixel>(pixels).subspan(left, length)});
      // The spelled-out row gets the same pixels, so both scalers see one picture.
      std::copy_n(pixels.begin() + left, length, row.begin() + left);
      x = left + length;
    }
    // One call stands for count rows, starting at y.
    pieced.piecedRows(y, count, width, colour, pieces);
    for (std::uint32_t k = 0; k < count; ++k) spelled.row(y + k, row);
    y += count;
  }
  EXPECT_EQ(pieced.take().pixels, spelled.take().pixels) << from.width << "x" << from.height << " to " << to.width
                                                         << "x" << to.height;
}

TEST(PictureScalers, PiecedRowsGiveWhatSpelledOutRowsGive) {
  std::mt19937 random(11);
  const std::pair<Size, Size> sizes[] = {
      {{17, 13}, {5, 4}}, {{5, 4}, {17, 13}}, {{300, 200}, {136, 130}}, {{7, 90}, {3, 5}}, {{1, 1}, {4, 2}},
  };
  for (const auto& [from, to] : sizes) {
    for (int round = 0; round < 20; ++round) {
      expectPiecedRowsAsSpelledOut<AreaScaler>(random, from, to);
      expectPiecedRowsAsSpelledOut<SampleScaler>(random, from, to);
    }
  }
}

TEST(PictureScalers, RefuseSizesPastTheLimits) {
  // Each case breaks one limit: a source side, the source pixel count, a zero source or box side,
  // or a box side past kMaxBoxSide.
  const std::pair<std::pair<std::uint32_t, std::uint32_t>, Size> cases[] = {
      {{kMaxPictureSide + 1, 1}, {136, 130}},
      {{1, kMaxPictureSide + 1}, {136, 130}},
      {{kMaxPictureSide, kMaxPictureSide / 4 + 1}, {136, 130}},  // past kMaxPicturePixels
      {{0, 5}, {136, 130}},
      {{5, 5}, {0, 130}},
      {{5, 5}, {136, static_cast<int>(kMaxBoxSide) + 1}},
  };
  for (const auto& [source, box] : cases) {
    AreaScaler area(box);
    SampleScaler sample(box);
    EXPECT_FALSE(area.begin(source.first, source.second)) << source.first << "x" << source.second;
    EXPECT_FALSE(sample.begin(source.first, source.second)) << source.first << "x" << source.second;
  }
  // The full-size sink holds the picture whole, so it stops at the canvas limit.
  FullSizeSink full;
  // A height one past kMaxCanvasPixels / 8192 puts 8192 by that height just over the canvas limit.
  EXPECT_FALSE(full.begin(8192, kMaxCanvasPixels / 8192 + 1));
}

}  // namespace
}  // namespace moxilo
