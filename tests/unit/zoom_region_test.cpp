// The zoomed view's pixels: the window of the area scaler, the bilinear
// scaler past 1:1, the view of any rectangle decoded from a file of any kind
// and orientation, and the working copy an open keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "picture/animation.h"
#include "picture/area_scaler.h"
#include "picture/decode_still.h"
#include "picture/decoded_picture.h"
#include "picture/full_size_sink.h"
#include "picture/gif/gif_animation.h"
#include "picture/jpeg/jpeg_kept_coefficients.h"
#include "picture/recognise.h"
#include "picture/zoom/bilinear_scaler.h"
#include "picture/zoom/region_decode.h"
#include "picture/zoom/still_source.h"
#include "picture/zoom/view_sink.h"
#include "picture/zoom/working_copy.h"
#include "tests/unit/gif_test_file.h"
#include "tests/unit/jpeg_test_file.h"
#include "tests/unit/picture_test_bytes.h"
#include "tests/unit/png_test_file.h"
#include "tests/unit/webp_test_files.h"

namespace moxilo {
namespace {

StillImage randomImage(Size size, unsigned seed) {
  std::mt19937 random(seed);
  StillImage image{size, std::vector<Pixel>(static_cast<std::size_t>(size.width) * size.height)};
  for (Pixel& p : image.pixels) p = random() & 0xFFFFFF;
  return image;
}

// A smooth picture, with sharp edges of squares 40 pixels wide unless `smooth`.
StillImage photoLike(Size size, bool smooth = false) {
  StillImage image{size, {}};
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      const auto r = static_cast<Pixel>(128 + 100 * std::sin(x / 23.0) * std::cos(y / 31.0));
      const auto g = static_cast<Pixel>(x * 255 / size.width);
      const auto b = smooth ? static_cast<Pixel>(120 + 80 * std::cos((x + y) / 57.0))
                            : static_cast<Pixel>(((x / 40 + y / 40) % 2) ? 200 : 40);
      image.pixels.push_back((r << 16) | (g << 8) | b);
    }
  }
  return image;
}

int channel(Pixel p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

// The exact area average of `rect` of `full` in `box`, in floating point.
StillImage exactAreaView(const StillImage& full, const PictureRect& rect, Size box) {
  StillImage out{box, {}};
  for (int j = 0; j < box.height; ++j) {
    const double y0 = rect.top + j * rect.height / box.height;
    const double y1 = rect.top + (j + 1) * rect.height / box.height;
    for (int i = 0; i < box.width; ++i) {
      const double x0 = rect.left + i * rect.width / box.width;
      const double x1 = rect.left + (i + 1) * rect.width / box.width;
      double sums[3] = {0, 0, 0};
      for (int y = static_cast<int>(y0); y < std::ceil(y1); ++y) {
        const double wy = std::min<double>(y + 1, y1) - std::max<double>(y, y0);
        for (int x = static_cast<int>(x0); x < std::ceil(x1); ++x) {
          const double w = wy * (std::min<double>(x + 1, x1) - std::max<double>(x, x0));
          const Pixel p = full.pixels[static_cast<std::size_t>(y) * full.size.width + x];
          for (int c = 0; c < 3; ++c) sums[c] += w * channel(p, 16 - 8 * c);
        }
      }
      const double area = (x1 - x0) * (y1 - y0);
      Pixel p = 0;
      for (int c = 0; c < 3; ++c) p |= static_cast<Pixel>(std::lround(sums[c] / area)) << (16 - 8 * c);
      out.pixels.push_back(p);
    }
  }
  return out;
}

// Bilinear samples of `full` at the box pixels' centres, edge pixels repeated.
StillImage exactBilinearView(const StillImage& full, const PictureRect& rect, Size box) {
  StillImage out{box, {}};
  const auto at = [&](int x, int y) {
    x = std::clamp(x, 0, full.size.width - 1);
    y = std::clamp(y, 0, full.size.height - 1);
    return full.pixels[static_cast<std::size_t>(y) * full.size.width + x];
  };
  for (int j = 0; j < box.height; ++j) {
    const double sy = std::clamp(rect.top + (j + 0.5) * rect.height / box.height - 0.5, 0.0, full.size.height - 1.0);
    for (int i = 0; i < box.width; ++i) {
      const double sx = std::clamp(rect.left + (i + 0.5) * rect.width / box.width - 0.5, 0.0, full.size.width - 1.0);
      const int x = static_cast<int>(sx);
      const int y = static_cast<int>(sy);
      const double fx = sx - x;
      const double fy = sy - y;
      Pixel p = 0;
      for (const int shift : {16, 8, 0}) {
        const double top = channel(at(x, y), shift) * (1 - fx) + channel(at(x + 1, y), shift) * fx;
        const double bottom = channel(at(x, y + 1), shift) * (1 - fx) + channel(at(x + 1, y + 1), shift) * fx;
        p |= static_cast<Pixel>(std::lround(top * (1 - fy) + bottom * fy)) << shift;
      }
      out.pixels.push_back(p);
    }
  }
  return out;
}

StillImage exactView(const StillImage& full, const PictureRect& rect, Size box) {
  return averagesAreas(rect, box) ? exactAreaView(full, rect, box) : exactBilinearView(full, rect, box);
}

int largestDifference(const StillImage& a, const StillImage& b) {
  if (a.size.width != b.size.width || a.size.height != b.size.height || a.pixels.size() != b.pixels.size()) return 999;
  int largest = 0;
  for (std::size_t k = 0; k < a.pixels.size(); ++k) {
    for (const int shift : {16, 8, 0}) {
      largest = std::max(largest, std::abs(channel(a.pixels[k], shift) - channel(b.pixels[k], shift)));
    }
  }
  return largest;
}

double meanDifference(const StillImage& a, const StillImage& b) {
  if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return 999;
  double total = 0;
  for (std::size_t k = 0; k < a.pixels.size(); ++k) {
    for (const int shift : {16, 8, 0}) total += std::abs(channel(a.pixels[k], shift) - channel(b.pixels[k], shift));
  }
  return total / (3.0 * a.pixels.size());
}

// Hands `image` to `sink` row by row, bottom-up when `reversed`.
void feed(RowSink& sink, const StillImage& image, bool reversed) {
  const auto width = static_cast<std::size_t>(image.size.width);
  for (int k = 0; k < image.size.height; ++k) {
    const int y = reversed ? image.size.height - 1 - k : k;
    sink.row(static_cast<std::uint32_t>(y), std::span<const Pixel>(image.pixels).subspan(y * width, width));
  }
}

StillImage viewOfImage(const StillImage& image, const PictureRect& rect, Size box, bool reversed = false) {
  ViewSink sink(rect, image.size, box);
  EXPECT_TRUE(sink.begin(static_cast<std::uint32_t>(image.size.width), static_cast<std::uint32_t>(image.size.height)));
  feed(sink, image, reversed);
  return sink.take();
}

TEST(ZoomedViewPixels, AnyRectangleMatchesTheExactViewInAnyRowOrder) {
  const StillImage image = randomImage({97, 61}, 7);
  struct Case {
    const char* name;
    PictureRect rect;
    Size box;
  };
  const Case cases[] = {
      {"the whole picture", {0, 0, 97, 61}, {13, 11}},
      {"whole pixels inside", {10, 5, 40, 30}, {13, 11}},
      {"fractional edges", {10.25, 5.5, 39.75, 30.125}, {13, 11}},
      {"a thin slice at the right edge", {90.5, 0, 6.5, 61}, {3, 7}},
      {"exactly 1:1", {20, 20, 13, 11}, {13, 11}},
      {"1:1 half a pixel off: two pixels each", {20.5, 20.5, 13, 11}, {13, 11}},
      {"past 1:1: bilinear", {30.3, 12.7, 6.5, 5.5}, {13, 11}},
      {"past 1:1 at the bottom-right corner", {92, 56, 5, 5}, {17, 17}},
      {"past 1:1 at the top-left corner", {0, 0, 3.25, 2.75}, {13, 11}},
      {"the program's box", {3.5, 1.25, 90, 58}, {136, 130}},
  };
  for (const Case& c : cases) {
    const StillImage want = exactView(image, c.rect, c.box);
    EXPECT_LE(largestDifference(viewOfImage(image, c.rect, c.box), want), 1) << c.name;
    EXPECT_LE(largestDifference(viewOfImage(image, c.rect, c.box, true), want), 1) << c.name << ", bottom-up";
  }
}

// A whole window gives the very pixels of the plain scaler, and pieces,
// sparse rows and lattices count inside a window as spelled-out rows do.
TEST(ZoomedViewPixels, WindowedScalerAgreesWithThePlainOneAndWithSpelledOutRows) {
  const StillImage image = randomImage({50, 40}, 3);
  AreaScaler plain({17, 9});
  AreaScaler windowed({17, 9});
  ASSERT_TRUE(plain.begin(50, 40));
  ASSERT_TRUE(windowed.begin(50, 40, {0, 0, 50 * kWindowSteps, 40 * kWindowSteps}));
  feed(plain, image, false);
  feed(windowed, image, true);
  EXPECT_EQ(plain.take().pixels, windowed.take().pixels);

  const SourceWindow window{7 * kWindowSteps + 100, 3 * kWindowSteps + 9, 30 * kWindowSteps + 77, 20 * kWindowSteps};
  const Pixel colour = 0x336699;
  const std::vector<Pixel> piece(image.pixels.begin(), image.pixels.begin() + 11);
  AreaScaler spelled({9, 7});
  AreaScaler folded({9, 7});
  ASSERT_TRUE(spelled.begin(50, 40, window));
  ASSERT_TRUE(folded.begin(50, 40, window));
  for (std::uint32_t y = 0; y < 40; ++y) {
    std::vector<Pixel> row(50, colour);
    if (y % 3 == 0) {
      // Every third row: a piece at column 20 over the colour.
      std::copy(piece.begin(), piece.end(), row.begin() + 20);
      const RowPiece p{20, piece};
      folded.piecedRows(y, 1, 50, colour, {&p, 1});
    } else if (y % 3 == 1) {
      // Columns 1, 4, 7, ... as a sparse row, the rest as a lattice.
      std::vector<Pixel> sparse;
      for (std::uint32_t x = 1; x < 50; x += 3) sparse.push_back(image.pixels[y * 50 + x]);
      for (std::uint32_t x = 1; x < 50; x += 3) row[x] = image.pixels[y * 50 + x];
      folded.sparseRow(y, 1, 3, sparse);
      folded.fillLattice({y, 1, 1, 0, 3, 17}, colour);
      folded.fillLattice({y, 1, 1, 2, 3, 16}, colour);
    } else {
      folded.fillRows(y, 1, colour, 50);
    }
    spelled.row(y, row);
  }
  EXPECT_EQ(spelled.take().pixels, folded.take().pixels);
}

TEST(ZoomedViewPixels, BilinearScalerTakesPiecesSparseRowsAndLatticesAsRows) {
  const StillImage image = randomImage({30, 20}, 5);
  const PictureRect window{4.5, 2.25, 12, 9};
  BilinearScaler rows({16, 12}, window);
  BilinearScaler parts({16, 12}, window);
  ASSERT_TRUE(rows.begin(30, 20));
  ASSERT_TRUE(parts.begin(30, 20));
  feed(rows, image, false);
  for (std::uint32_t y = 0; y < 20; ++y) {
    const std::span<const Pixel> row = std::span<const Pixel>(image.pixels).subspan(y * 30, 30);
    if (y % 2 == 0) {
      const RowPiece piece{3, row.subspan(3, 20)};
      parts.piecedRows(y, 1, 30, 0, {&piece, 1});
      parts.sparseRow(y, 0, 1, row.subspan(0, 3));
      parts.sparseRow(y, 23, 1, row.subspan(23));
    } else {
      std::vector<Pixel> even;
      for (std::uint32_t x = 0; x < 30; x += 2) even.push_back(row[x]);
      parts.sparseRow(y, 0, 2, even);
      for (std::uint32_t x = 1; x < 30; x += 2) parts.fillLattice({y, 1, 1, x, 1, 1}, row[x]);
    }
  }
  EXPECT_EQ(rows.take().pixels, parts.take().pixels);
  EXPECT_LE(largestDifference(rows.take(), exactBilinearView(image, window, {16, 12})), 1);
}

// The TIFF structure of an Exif block saying `orientation`.
ByteBuffer orientationTiff(int orientation) {
  testing::ByteWriter tiff;
  tiff.raw({'I', 'I'}).u16(42).u32(8).u16(1).u16(0x0112).u16(3).u32(1).u16(static_cast<std::uint32_t>(orientation));
  tiff.u16(0).u32(0);
  return tiff.bytes;
}

// An eXIf chunk saying `orientation`, after the header.
ByteBuffer withOrientation(ByteBuffer png, int orientation) {
  const ByteBuffer chunk = test::pngChunk("eXIf", orientationTiff(orientation));
  png.insert(png.begin() + 33, chunk.begin(), chunk.end());
  return png;
}

// An Exif segment saying `orientation`, after the library's SOI and JFIF
// segment (20 bytes).
ByteBuffer withJpegOrientation(ByteBuffer jpeg, int orientation) {
  testing::ByteWriter exif;
  exif.raw({'E', 'x', 'i', 'f', 0, 0}).raw(orientationTiff(orientation));
  const std::size_t length = exif.bytes.size() + 2;
  ByteBuffer segment = {0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
  segment.insert(segment.end(), exif.bytes.begin(), exif.bytes.end());
  jpeg.insert(jpeg.begin() + 20, segment.begin(), segment.end());
  return jpeg;
}

ByteBuffer pngOf(const StillImage& image, bool interlaced) {
  test::PngTestFile f;
  f.width = static_cast<std::uint32_t>(image.size.width);
  f.height = static_cast<std::uint32_t>(image.size.height);
  f.interlaced = interlaced;
  for (const Pixel p : image.pixels) {
    for (const int shift : {16, 8, 0}) f.samples.push_back(static_cast<std::uint16_t>(channel(p, shift)));
  }
  return test::makePng(f);
}

// How a test JPEG stores its colour: half-size colour planes (4:2:0), full
// ones (4:4:4), or grey (the green channel).
enum class JpegColour { Half, Full, Grey };

ByteBuffer jpegOf(const StillImage& image, int quality, JpegColour colour = JpegColour::Half, bool progressive = false) {
  const auto width = static_cast<std::size_t>(image.size.width);
  const bool grey = colour == JpegColour::Grey;
  return test::encodeTestJpeg(
      image.size.width, image.size.height, grey ? 1 : 3, grey ? JCS_GRAYSCALE : JCS_RGB,
      [&](jpeg_compress_struct& c) {
        jpeg_set_quality(&c, quality, TRUE);
        if (colour == JpegColour::Full) {
          for (int i = 0; i < 3; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
        }
        if (progressive) jpeg_simple_progression(&c);
      },
      [&](int y, JSAMPLE* row) {
        for (std::size_t x = 0; x < width; ++x) {
          const Pixel p = image.pixels[static_cast<std::size_t>(y) * width + x];
          if (grey) row[x] = static_cast<JSAMPLE>(channel(p, 8));
          for (int c = 0; c < 3 && !grey; ++c) row[3 * x + c] = static_cast<JSAMPLE>(channel(p, 16 - 8 * c));
        }
      });
}

// The box's view of `rect` from what the headers give, as a tool makes it
// without an open.
DecodeStatus viewOf(ByteSpan bytes, const PictureRect& rect, StillImage& view) {
  const std::optional<StillSource> source = readStillSource(bytes);
  if (!source) return DecodeStatus::Unsupported;
  return decodeView(bytes, *source, rect, kPictureBox, view);
}

StillImage fullOf(const ByteBuffer& bytes) {
  StillImage full;
  EXPECT_EQ(decodeFullSize(bytes, *recognisePicture(bytes), full), DecodeStatus::Ok);
  return full;
}

TEST(ZoomedViewPixels, DecodedViewsOfEveryKindAndOrientationMatchTheFullDecode) {
  const StillImage stored = photoLike({300, 200});
  std::vector<std::pair<std::string, ByteBuffer>> files = {
      {"PNG", pngOf(stored, false)},
      {"interlaced PNG", pngOf(stored, true)},
      {"JPEG", jpegOf(stored, 95)},
  };
  testing::BmpRecipe bmp{.width = 300, .height = 200};
  for (int y = 199; y >= 0; --y) {
    std::vector<std::uint8_t> row;
    for (int x = 0; x < 300; ++x) {
      const Pixel p = stored.pixels[static_cast<std::size_t>(y) * 300 + x];
      row.insert(row.end(), {static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p >> 16)});
    }
    bmp.rows.push_back(row);
  }
  files.emplace_back("bottom-up BMP", testing::makeBmp(bmp));
  for (int o = 2; o <= 8; ++o) files.emplace_back("PNG, orientation " + std::to_string(o), withOrientation(pngOf(stored, false), o));

  const PictureRect rects[] = {{0, 0, 300, 200}, {12.5, 7.25, 150, 143.4}, {150, 60, 136, 130},
                               {30.75, 40.5, 68, 65}, {0, 0, 20, 20}};
  for (const auto& [name, bytes] : files) {
    const StillImage full = fullOf(bytes);
    for (const PictureRect& rect : rects) {
      if (rect.left + rect.width > full.size.width || rect.top + rect.height > full.size.height) continue;
      StillImage view;
      ASSERT_EQ(viewOf(bytes, rect, view), DecodeStatus::Ok) << name;
      EXPECT_LE(largestDifference(view, exactView(full, rect, kPictureBox)), 1)
          << name << ", rect " << rect.left << " " << rect.top << " " << rect.width << " " << rect.height;
    }
  }
}

// A JPEG viewed at a fraction of its detail is decoded at a fraction, as
// the stretched view is: on a smooth picture, as photos are, that stays
// within 1 of the full decode's area average. (Sharp edges of a drawing
// come out blurred by a pixel of the scaled decode.)
TEST(ZoomedViewPixels, AJpegScaledWhileDecodedStaysWithinOneOfTheFullDecode) {
  const StillImage stored = photoLike({2400, 1600}, true);
  const ByteBuffer bytes = jpegOf(stored, 90);
  const StillImage full = fullOf(bytes);
  for (const PictureRect& rect : {PictureRect{0, 0, 1673.8, 1600}, PictureRect{1000.5, 200.25, 1088, 1040},
                                  PictureRect{17, 1200, 272, 260}}) {
    StillImage view;
    ASSERT_EQ(viewOf(bytes, rect, view), DecodeStatus::Ok);
    EXPECT_LE(largestDifference(view, exactView(full, rect, kPictureBox)), 1) << rect.left << " " << rect.width;
  }
}

// The library crops a lossy WebP to the part around the rectangle: at 1:1
// and past it the view is the full decode's to within 1; further out the
// library also shrinks the crop, averaging its planes as the stretched view
// has it do, some levels off at the fixture's sharp shapes (the stretched
// view, whose pixels meet the shrunk ones whole, 5; a view at fractions of
// them 14).
TEST(ZoomedViewPixels, ALossyWebPDecodesOnlyThePartAroundTheRectangle) {
  const ByteBuffer bytes = test::readWebPFixture("lossy-large.webp");
  ASSERT_FALSE(bytes.empty());
  const StillImage full = fullOf(bytes);
  struct Case {
    const char* name;
    PictureRect rect;
    int tolerance;
  };
  const Case cases[] = {
      {"1:1 at odd places", {301, 417, 136, 130}, 1},
      {"1:1 at the bottom-right corner", {1400 - 136, 1100 - 130, 136, 130}, 1},
      {"past 1:1, fractional", {700.4, 33.3, 50, 47.8}, 1},
      {"past 1:1 at the top-left corner", {0, 0, 40, 38.2}, 1},
      {"half detail: not shrunk", {99, 101, 272, 260}, 1},
      {"cover: shrunk by the library", {125, 0, 1150.8, 1100}, 14},
  };
  for (const Case& c : cases) {
    StillImage view;
    ASSERT_EQ(viewOf(bytes, c.rect, view), DecodeStatus::Ok) << c.name;
    EXPECT_LE(largestDifference(view, exactView(full, c.rect, kPictureBox)), c.tolerance) << c.name;
  }
}

// A lossy WebP whose file ends early: the library's one-call decoder, which
// stops after the part's last row, gives up on it, and the part comes from
// the rows decoded before the end, white below them, as the open shows it.
TEST(ZoomedViewPixels, ALossyWebPCutShortShowsItsPartsFromTheRowsBeforeTheEnd) {
  const ByteBuffer bytes = test::readWebPFixture("lossy-large.webp");
  ASSERT_FALSE(bytes.empty());
  const StillImage full = fullOf(bytes);
  const ByteBuffer cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() * 6 / 10));
  const PictureRect top{301, 17, 136, 130};
  StillImage view;
  ASSERT_EQ(viewOf(cut, top, view), DecodeStatus::Ok);
  EXPECT_LE(largestDifference(view, exactView(full, top, kPictureBox)), 1);
  ASSERT_EQ(viewOf(cut, {301, 1100 - 130, 136, 130}, view), DecodeStatus::Ok);
  ASSERT_FALSE(view.pixels.empty());
  EXPECT_TRUE(std::all_of(view.pixels.begin(), view.pixels.end(), [](Pixel p) { return withoutAlpha(p) == kWhite; }));
}

// A progressive JPEG's open keeps its coefficients, and a view decoded from
// them is the one decoded from every scan of the file: the same pixels at
// full detail and past it, within 1 of the full decode's. Decoded at 7/8 the
// whole picture's rows are placed by its rounded-up scaled size, and this
// picture's comes within 2 or 3 of the full decode; the part's rows lie at
// exactly 7/8, no further off. The picture has partial iMCUs and blocks at
// its right and bottom edges.
TEST(ZoomedViewPixels, AProgressiveJpegsViewsFromItsKeptCoefficientsAreTheStreamedOnes) {
  const StillImage stored = photoLike({1400, 1204}, true);
  struct File {
    const char* name;
    ByteBuffer bytes;
  };
  const File files[] = {
      {"4:2:0", jpegOf(stored, 90, JpegColour::Half, true)},
      {"4:4:4", jpegOf(stored, 90, JpegColour::Full, true)},
      {"grey", jpegOf(stored, 90, JpegColour::Grey, true)},
      {"4:2:0 turned right", withJpegOrientation(jpegOf(stored, 90, JpegColour::Half, true), 6)},
  };
  for (const File& file : files) {
    WorkingCopy copy;
    ASSERT_TRUE(std::holds_alternative<StillImage>(decodePicture(file.bytes, kPictureBox, ScaleMode::AreaAverage, &copy)));
    ASSERT_NE(dynamic_cast<const JpegKeptCoefficients*>(copy.source.kept.get()), nullptr) << file.name;
    const StillImage full = fullOf(file.bytes);
    const double w = copy.picture.width;
    const double h = copy.picture.height;
    struct Case {
      const char* name;
      PictureRect rect;
      bool fullDetail;  // decoded unscaled, so the very same pixels
    };
    const Case cases[] = {
        {"top-left corner", {0, 0, 136, 130}, true},
        {"top-right corner", {w - 136, 0, 136, 130}, true},
        {"bottom-left corner", {0, h - 130, 136, 130}, true},
        {"bottom-right corner", {w - 136, h - 130, 136, 130}, true},
        {"bottom edge, half a pixel off", {w / 2 + 0.5, h - 130.5, 136, 130}, true},
        {"middle", {w / 2 - 68, h / 2 - 65, 136, 130}, true},
        {"three times out", {w / 5, h / 6, 408, 390}, true},
        {"past 1:1 at the bottom-right corner", {w - 50, h - 47.8, 50, 47.8}, true},
        {"decoded at 7/8", {40, 24, 1100, 1100 * 130 / 136.0}, false},
    };
    for (const Case& c : cases) {
      StillImage kept;
      StillImage streamed;
      ASSERT_EQ(decodeView(file.bytes, copy.source, c.rect, kPictureBox, kept), DecodeStatus::Ok)
          << file.name << ", " << c.name;
      ASSERT_EQ(viewOf(file.bytes, c.rect, streamed), DecodeStatus::Ok);
      const StillImage exact = exactView(full, c.rect, kPictureBox);
      if (c.fullDetail) {
        EXPECT_EQ(kept.pixels, streamed.pixels) << file.name << ", " << c.name;
        EXPECT_LE(largestDifference(kept, exact), 1) << file.name << ", " << c.name;
      } else {
        EXPECT_LE(largestDifference(kept, exact), std::max(1, largestDifference(streamed, exact)))
            << file.name << ", " << c.name;
      }
    }
  }
}

// Only a multi-scan file read to its end without fault keeps its
// coefficients: a baseline file has nothing to keep, and one cut short is
// smoothed where its scans end, which a part made again would not be.
TEST(ZoomedViewPixels, OnlyAMultiScanJpegReadWithoutFaultKeepsItsCoefficients) {
  const StillImage stored = photoLike({300, 200});
  const ByteBuffer progressive = jpegOf(stored, 90, JpegColour::Half, true);
  struct Case {
    const char* name;
    ByteBuffer bytes;
    bool keeps;
  };
  const Case cases[] = {
      {"progressive", progressive, true},
      {"baseline", jpegOf(stored, 90), false},
      {"progressive, cut at 60%", ByteBuffer(progressive.begin(), progressive.begin() + progressive.size() * 6 / 10), false},
  };
  for (const Case& c : cases) {
    WorkingCopy copy;
    decodePicture(c.bytes, kPictureBox, ScaleMode::AreaAverage, &copy);
    EXPECT_EQ(copy.source.kept != nullptr, c.keeps) << c.name;
  }
}

TEST(ZoomedViewPixels, ACancelledDecodeGivesNoView) {
  const ByteBuffer bytes = pngOf(photoLike({300, 200}), false);
  const std::atomic<bool> cancel{true};
  StillImage view{{1, 1}, {0}};
  EXPECT_EQ(decodeView(bytes, *readStillSource(bytes), PictureRect{0, 0, 300, 200}, kPictureBox, view, &cancel),
            DecodeStatus::Cancelled);
  EXPECT_TRUE(view.pixels.empty());

  const ByteBuffer progressive = jpegOf(photoLike({300, 200}), 90, JpegColour::Half, true);
  WorkingCopy copy;
  decodePicture(progressive, kPictureBox, ScaleMode::AreaAverage, &copy);
  ASSERT_NE(copy.source.kept, nullptr);
  view = {{1, 1}, {0}};
  EXPECT_EQ(decodeView(progressive, copy.source, {10, 10, 136, 130}, kPictureBox, view, &cancel),
            DecodeStatus::Cancelled);
  EXPECT_TRUE(view.pixels.empty());
}

TEST(WorkingCopy, SizeHoldsTheMostPixelsOfThePicturesShapeAllowed) {
  struct Case {
    const char* name;
    Size picture;
    Size want;
  };
  const Case cases[] = {
      {"small: the picture itself", {300, 200}, {300, 200}},
      {"the box's shape", {1360, 1300}, {523, 500}},
      {"24 MP: the pixel limit", {6000, 4000}, {627, 418}},
      {"a panorama: the side limit", {65536, 300}, {4096, 18}},
      {"one pixel", {1, 1}, {1, 1}},
  };
  for (const Case& c : cases) {
    const Size have = workingCopySize(c.picture);
    EXPECT_EQ(have.width, c.want.width) << c.name;
    EXPECT_EQ(have.height, c.want.height) << c.name;
    EXPECT_LE(std::uint64_t(have.width) * have.height, kMaxWorkingCopyPixels) << c.name;
  }
}

// The open keeps a working copy from the same decode, upright, and leaves
// the stretched view as it was.
TEST(WorkingCopy, ComesFromTheOpenAndDrawsTheViewAtOnce) {
  const StillImage stored = photoLike({1200, 900});
  const ByteBuffer bytes = withOrientation(pngOf(stored, false), 6);
  const DecodedPicture plain = decodePicture(bytes, kPictureBox, ScaleMode::AreaAverage);
  WorkingCopy copy;
  const DecodedPicture withCopy = decodePicture(bytes, kPictureBox, ScaleMode::AreaAverage, &copy);
  ASSERT_TRUE(std::holds_alternative<StillImage>(withCopy));
  EXPECT_EQ(std::get<StillImage>(plain).pixels, std::get<StillImage>(withCopy).pixels);
  EXPECT_EQ(copy.picture.width, 900);
  EXPECT_EQ(copy.picture.height, 1200);
  const Size size = workingCopySize({900, 1200});
  EXPECT_EQ(copy.image.size.width, size.width);
  EXPECT_EQ(copy.image.size.height, size.height);
  EXPECT_FALSE(copy.whole());

  // At cover the copy holds several pixels per box pixel, so its view is the
  // detailed one but for a blur of a third of a box pixel at sharp edges;
  // zoomed in it is a blurred stand-in.
  const StillImage full = fullOf(bytes);
  const PictureRect cover{0, (1200 - 130 / (136.0 / 900)) / 2, 900, 130 / (136.0 / 900)};
  EXPECT_LE(meanDifference(viewFromWorkingCopy(copy, cover, kPictureBox), exactView(full, cover, kPictureBox)), 1.0);
  EXPECT_EQ(viewFromWorkingCopy(copy, {300, 300, 136, 130}, kPictureBox).pixels.size(), std::size_t{136 * 130});

  WorkingCopy small;
  const ByteBuffer smallBytes = pngOf(photoLike({200, 150}), false);
  decodePicture(smallBytes, kPictureBox, ScaleMode::AreaAverage, &small);
  EXPECT_TRUE(small.whole());
  StillImage detailed;
  ASSERT_EQ(viewOf(smallBytes, {50.5, 20, 60, 57}, detailed), DecodeStatus::Ok);
  EXPECT_EQ(viewFromWorkingCopy(small, {50.5, 20, 60, 57}, kPictureBox).pixels, detailed.pixels);
}


// What the open learned (kind, size, orientation, what it kept) is handed to
// every request, so a request is one decoder pass: no headers read again, no
// throwaway decode to learn the size.
TEST(ZoomedViewPixels, ARequestIsOneDecoderPass) {
  const StillImage photo = photoLike({300, 200});
  const std::pair<std::string, ByteBuffer> files[] = {
      {"PNG", pngOf(photo, false)},
      {"interlaced PNG", pngOf(photo, true)},
      {"JPEG", jpegOf(photo, 90)},
      {"progressive JPEG, from its kept coefficients", jpegOf(photo, 90, JpegColour::Half, true)},
      {"PNG turned", withOrientation(pngOf(photo, false), 6)},
  };
  for (const auto& [name, bytes] : files) {
    WorkingCopy copy;
    ASSERT_TRUE(std::holds_alternative<StillImage>(decodePicture(bytes, kPictureBox, ScaleMode::AreaAverage, &copy)));
    const std::uint64_t before = stillDecoderPasses();
    StillImage view;
    ASSERT_EQ(decodeView(bytes, copy.source, {10, 10, 136, 130}, kPictureBox, view), DecodeStatus::Ok) << name;
    EXPECT_EQ(stillDecoderPasses() - before, 1u) << name;
  }
}

// The bytes that views are made from are shared: pictures opened one after
// another while full-detail decodes and animations of the earlier ones still
// run on other threads never pull the bytes from under them (AddressSanitizer
// would stop the asan build here), a newer gesture's cancel ends a decode as
// Cancelled, and the old bytes go when their last reader lets go.
TEST(SharedPicture, NewPicturesWhileWorkersStillReadTheOldOnes) {
  const StillImage photo = photoLike({600, 400});
  const std::vector<ByteBuffer> files = {pngOf(photo, false), jpegOf(photo, 90),
                                         jpegOf(photo, 90, JpegColour::Half, true), pngOf(photo, true)};
  const std::vector<Pixel> colours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  std::vector<test::GifTestFrame> frames;
  for (std::uint8_t k = 0; k < 3; ++k) {
    frames.push_back({.width = 40, .height = 30, .indices = std::vector<std::uint8_t>(40 * 30, k), .delay = 1});
  }
  const ByteBuffer gif = test::makeGif({40, 30, colours, frames});

  std::atomic<int> views{0};
  std::vector<std::weak_ptr<const ByteBuffer>> dropped;
  std::vector<std::thread> workers;
  for (int round = 0; round < 12; ++round) {
    SharedBytes still = std::make_shared<const ByteBuffer>(files[static_cast<std::size_t>(round) % files.size()]);
    SharedBytes animated = std::make_shared<const ByteBuffer>(gif);
    WorkingCopy copy;
    ASSERT_TRUE(std::holds_alternative<StillImage>(decodePicture(*still, kPictureBox, ScaleMode::AreaAverage, &copy)));
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    workers.emplace_back([still, source = copy.source, cancel, &views] {
      for (int k = 0; k < 4; ++k) {
        StillImage view;
        const PictureRect rect{k * 97.0, k * 61.0, 136, 130};
        const DecodeStatus status = decodeView(*still, source, rect, kPictureBox, view, cancel.get());
        if (status == DecodeStatus::Ok) {
          EXPECT_EQ(view.pixels.size(), std::size_t{136 * 130});
          ++views;
        } else {
          EXPECT_EQ(status, DecodeStatus::Cancelled);
          EXPECT_TRUE(view.pixels.empty());
        }
      }
    });
    workers.emplace_back([animated] {
      const std::unique_ptr<Animation> animation = GifAnimation::create(*animated);
      ASSERT_NE(animation, nullptr);
      for (int k = 0; k < 30; ++k) {
        animation->advance();
        EXPECT_EQ(scaledCanvas(*animation, kPictureBox, ScaleMode::AreaAverage).pixels.size(), std::size_t{136 * 130});
      }
    });
    dropped.emplace_back(still);
    dropped.emplace_back(animated);
    // The next picture comes at once; every other one cancels the decode of the last.
    if (round % 2 == 1) cancel->store(true);
  }
  for (std::thread& worker : workers) worker.join();
  EXPECT_GT(views.load(), 0);
  for (const std::weak_ptr<const ByteBuffer>& bytes : dropped) EXPECT_TRUE(bytes.expired());
}

}  // namespace
}  // namespace moxilo
