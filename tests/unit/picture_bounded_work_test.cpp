// Work in proportion to what a file holds: the parts of a picture that no data
// describes reach the sink as runs, so a small file that claims a huge picture
// costs little. The sink here counts what it is given instead of timing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "picture/decoded_picture.h"
#include "picture/gif/gif_animation.h"
#include "picture/gif/gif_decoder.h"
#include "picture/png/png_decoder.h"
#include "picture/webp/webp_animation.h"
#include "picture/webp/webp_decoder.h"
#include "tests/unit/gif_test_file.h"
#include "tests/unit/png_test_file.h"
#include "tests/unit/webp_test_files.h"

namespace moxilo {
namespace {

using test::GifTestFile;
using test::GifTestFrame;
using test::makeGif;

constexpr Size kBox{136, 130};
const std::vector<Pixel> kColours = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

// Counts the pixels handed over one by one, the calls and the pixels they
// cover, and checks that every row arrives exactly once (a row of an
// interlaced PNG: that its pixels add up to the row).
class CountingSink final : public RowSink {
 public:
  bool begin(std::uint32_t width, std::uint32_t height) override {
    width_ = width;
    seen_.assign(height, 0);
    return true;
  }
  void sparseRow(std::uint32_t y, std::uint32_t left, std::uint32_t step, std::span<const Pixel> pixels) override {
    ++calls;
    EXPECT_TRUE(sparseFits(width_, static_cast<std::uint32_t>(seen_.size()), y, left, step, pixels.size()))
        << "row " << y;
    pixelsGiven += pixels.size();
    pixelsCovered += pixels.size();
  }
  void fillLattice(const Lattice& lattice, Pixel) override {
    ++calls;
    EXPECT_TRUE(latticeFits(width_, static_cast<std::uint32_t>(seen_.size()), lattice)) << "row " << lattice.top;
    pixelsCovered += std::uint64_t{lattice.rows} * lattice.columns;
  }
  std::uint64_t pictureArea() const { return std::uint64_t{width_} * seen_.size(); }
  void row(std::uint32_t y, std::span<const Pixel> pixels) override { rowAsPiece(y, pixels); }
  void piecedRows(std::uint32_t first, std::uint32_t count, std::uint32_t width, Pixel,
                  std::span<const RowPiece> pieces) override {
    ++calls;
    EXPECT_TRUE(piecesFit(width_, static_cast<std::uint32_t>(seen_.size()), first, count, width, pieces))
        << "row " << first;
    for (const RowPiece& piece : pieces) pixelsGiven += piece.pixels.size();
    for (std::uint32_t y = first; y < first + count; ++y) ++seen_.at(y);
    pixelsCovered += std::uint64_t{count} * width;
  }
  bool everyRowOnce() const {
    return std::all_of(seen_.begin(), seen_.end(), [](int n) { return n == 1; });
  }

  std::uint64_t calls = 0;
  std::uint64_t pixelsGiven = 0;
  std::uint64_t pixelsCovered = 0;

 private:
  std::uint32_t width_ = 0;
  std::vector<int> seen_;
};

ByteBuffer readCrasher(const std::string& name) {
  std::ifstream in(std::string(MOXILO_SOURCE_DIR) + "/fuzz/crashers/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

GifTestFrame solid(int left, int top, int width, int height, bool interlaced = false) {
  GifTestFrame frame;
  frame.left = left;
  frame.top = top;
  frame.width = width;
  frame.height = height;
  frame.interlaced = interlaced;
  for (int k = 0; k < width * height; ++k) frame.indices.push_back(static_cast<std::uint8_t>(k % 4));
  return frame;
}

// A 1000-pixel-wide image of 4 rows on a blank screen, its height patched to
// 60000: the screen takes the claimed height, and the data ends after row 4.
ByteBuffer tallClaim(bool interlaced) {
  ByteBuffer bytes = makeGif({0, 0, kColours, {solid(0, 0, 1000, 4, interlaced)}});
  const std::size_t descriptor = 13 + 3 * kColours.size() + 8;  // header, table, graphic control
  EXPECT_EQ(bytes.at(descriptor), 0x2C);
  bytes.at(descriptor + 7) = 60000 & 0xFF;
  bytes.at(descriptor + 8) = 60000 >> 8;
  return bytes;
}

TEST(PictureBoundedWork, StillGifsThatClaimMoreThanTheirData) {
  struct Case {
    const char* name;
    ByteBuffer bytes;
    std::uint64_t encodedPixels;  // what the image data can give at most
  };
  const Case cases[] = {
      {"found by fuzzing, 1", readCrasher("gif-blank-screen-from-a-far-image-of-no-data-1.gif"), 0},
      {"found by fuzzing, 2", readCrasher("gif-blank-screen-from-a-far-image-of-no-data-2.gif"), 0},
      {"3 x 2 image far out on a blank screen", makeGif({0, 0, kColours, {solid(40000, 20000, 3, 2)}}), 6},
      {"4 rows of data, 60000 claimed", tallClaim(false), 4000},
      {"4 interlaced rows of data, 60000 claimed", tallClaim(true), 4000},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.bytes.size() > 13, true) << c.name;
    CountingSink sink;
    ASSERT_EQ(decodeGifStill(c.bytes, sink), DecodeStatus::Ok) << c.name;
    EXPECT_TRUE(sink.everyRowOnce()) << c.name;
    EXPECT_LE(sink.pixelsGiven, c.encodedPixels) << c.name;
    // Each call carries at least one row of data, or white between two of them.
    EXPECT_LE(sink.calls, 2 * c.encodedPixels + 3) << c.name;
  }
}

// Both files give a white picture: their image data is damaged from its first
// byte (an LZW code size of 61), and the image lies far off.
TEST(PictureBoundedWork, FuzzFindingsStillGiveTheirWhitePicture) {
  for (const char* name : {"gif-blank-screen-from-a-far-image-of-no-data-1.gif",
                           "gif-blank-screen-from-a-far-image-of-no-data-2.gif"}) {
    const ByteBuffer bytes = readCrasher(name);
    for (const ScaleMode mode : {ScaleMode::AreaAverage, ScaleMode::Sample}) {
      const DecodedPicture picture = decodePicture(bytes, kBox, mode);
      const auto* still = std::get_if<StillImage>(&picture);
      ASSERT_NE(still, nullptr) << name;
      EXPECT_EQ(still->pixels, std::vector<Pixel>(17680, 0xFFFFFF)) << name;
    }
  }
}

// Every GIF kept from fuzzing (slow inputs among them): the sink gets no more
// single pixels than the file's image data can encode. An LZW code is at least
// 3 bits and stands for at most 4096 pixels.
TEST(PictureBoundedWork, GifsFoundByFuzzingCostWhatTheirBytesCanEncode) {
  constexpr std::uint64_t kMaxPixelsPerCode = 4096;
  constexpr std::uint64_t kMinBitsPerCode = 3;
  int files = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(MOXILO_SOURCE_DIR) + "/fuzz/crashers")) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("gif-")) continue;
    ++files;
    const ByteBuffer bytes = readCrasher(name);
    CountingSink sink;
    decodeGifStill(bytes, sink);
    EXPECT_LE(sink.pixelsGiven, kMaxPixelsPerCode * (8 * bytes.size() / kMinBitsPerCode)) << name;
  }
  EXPECT_GE(files, 2);
}

// An animation whose frames cover a few pixels of a large screen holds and
// hands over those pixels, with white runs around them; frames far apart on
// the same rows are held and handed over apart, not with the white between.
TEST(PictureBoundedWork, AnimationCanvasHoldsOnlyWhatFramesDraw) {
  struct Step {
    std::uint64_t pixels;  // what the frames have drawn so far
    std::uint64_t rows;    // the rows they have drawn on
  };
  struct Case {
    const char* name;
    GifTestFile file;
    std::vector<Step> steps;  // after create(), then after each advance()
  };
  const Case cases[] = {
      {"two small frames on a 4096 x 2048 screen",
       {4096, 2048, kColours, {solid(100, 50, 2, 2), solid(3000, 2000, 3, 3)}},
       {{4, 2}, {13, 5}}},
      {"two columns at the edges of a 16384 x 2048 screen",
       {16384, 2048, kColours, {solid(0, 0, 1, 2048), solid(16383, 0, 1, 2048)}},
       {{2048, 2048}, {4096, 2048}}},
  };
  for (const Case& c : cases) {
    const ByteBuffer bytes = makeGif(c.file);
    const auto animation = GifAnimation::create(bytes);
    ASSERT_NE(animation, nullptr) << c.name;
    for (std::size_t k = 0; k < c.steps.size(); ++k) {
      if (k > 0) animation->advance();
      EXPECT_EQ(animation->heldPixels(), c.steps[k].pixels) << c.name << ", step " << k;
      CountingSink sink;
      ASSERT_TRUE(animation->drawCanvas(sink)) << c.name << ", step " << k;
      EXPECT_TRUE(sink.everyRowOnce()) << c.name << ", step " << k;
      EXPECT_EQ(sink.pixelsGiven, c.steps[k].pixels) << c.name << ", step " << k;
      // A call for each drawn row, and one for each white stretch around them.
      EXPECT_LE(sink.calls, 2 * c.steps[k].rows + 1) << c.name << ", step " << k;
    }
  }
}

// A few bytes that claim a screen of 2^25 pixels: the canvas holds what the
// one small frame draws, not the screen.
TEST(PictureBoundedWork, AnimationOnAClaimedHugeScreenHoldsItsFrame) {
  const ByteBuffer bytes = makeGif({1792, 16384, kColours, {solid(5, 7, 2, 2), solid(0, 16383, 1, 1)}});
  ASSERT_LT(bytes.size(), 100u);
  const auto animation = GifAnimation::create(bytes);
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(animation->heldPixels(), 4u);
  animation->advance();
  EXPECT_EQ(animation->heldPixels(), 5u);
}

// An animated WebP whose canvas is patched to claim 2^25 pixels: the canvas
// holds what the frames draw (a 20 x 10 frame, then two small ones inside it)
// and hands the rest over as white runs, through every frame and the loop.
TEST(PictureBoundedWork, WebPAnimationOnAClaimedHugeCanvasHoldsItsFrames) {
  ByteBuffer bytes = test::readWebPFixture("blend.webp");
  // VP8X: the canvas's width and height less one, 24 bits each, at 24 and 27.
  for (const auto& [at, side] : {std::pair{24, 8192u}, std::pair{27, 4096u}}) {
    for (int k = 0; k < 3; ++k) bytes.at(at + k) = static_cast<std::uint8_t>((side - 1) >> (8 * k));
  }
  const auto animation = WebPAnimation::create(bytes);
  ASSERT_NE(animation, nullptr);
  ASSERT_EQ(std::uint64_t(animation->size().width) * animation->size().height, kMaxCanvasPixels);
  for (int k = 0; k < 4; ++k) {
    if (k > 0) animation->advance();
    EXPECT_EQ(animation->heldPixels(), 200u) << "step " << k;
    CountingSink sink;
    ASSERT_TRUE(animation->drawCanvas(sink)) << "step " << k;
    EXPECT_TRUE(sink.everyRowOnce()) << "step " << k;
    EXPECT_EQ(sink.pixelsGiven, 200u) << "step " << k;
    EXPECT_LE(sink.calls, 2 * 10u + 1) << "step " << k;
  }
}

// A PNG of a few rows whose header claims 65536 x 16384 pixels, plain or
// interlaced: the rows of its data come one by one, the rest as white runs or
// lattices, a handful of calls, whatever the claimed size.
TEST(PictureBoundedWork, PngsThatClaimMoreThanTheirData) {
  constexpr std::uint32_t kWidth = 65536;
  constexpr std::uint32_t kHeight = 16384;
  for (const bool interlaced : {false, true}) {
    const std::string name = interlaced ? "interlaced" : "plain";
    test::PngTestFile small{kWidth, 3, 8, 0, interlaced};
    small.samples.assign(std::size_t{kWidth} * 3, 0x55);
    const ByteBuffer data = test::makePng(small);
    ByteBuffer bytes = data;
    const ByteBuffer header = test::pngHeader(kWidth, kHeight, 8, 0, interlaced);
    std::copy(header.begin(), header.end(), bytes.begin() + 8);
    ASSERT_LT(bytes.size(), 2000u) << name;
    CountingSink sink;
    ASSERT_EQ(decodePng(bytes, sink), DecodeStatus::Ok) << name;
    EXPECT_EQ(sink.pixelsCovered, sink.pictureArea()) << name;
    EXPECT_LE(sink.pixelsGiven, std::uint64_t{kWidth} * 3) << name;
    EXPECT_LE(sink.calls, 30u) << name;
    for (const ScaleMode mode : {ScaleMode::AreaAverage, ScaleMode::Sample}) {
      const DecodedPicture picture = decodePicture(bytes, kBox, mode);
      const auto* still = std::get_if<StillImage>(&picture);
      ASSERT_NE(still, nullptr) << name;
      // The three grey rows of 16384 are far less than a box row.
      EXPECT_EQ(still->pixels.back(), 0xFFFFFFu) << name;
    }
  }
}

// Small WebP files that claim large pictures. A lossy picture reaches the sink
// no larger than kWebPDetailPerBox times the box, what its data does not
// reach as white runs; a lossless one is refused past kMaxWebPWholePixels, and
// within it the library decodes it whole, so its pixels are what the cap lets
// it allocate. Data that cannot fill the size it claims is damaged.
TEST(PictureBoundedWork, WebPsThatClaimMoreThanTheirData) {
  const ByteBuffer lossy = test::readWebPFixture("lossy.webp");
  const ByteBuffer lossless = test::readWebPFixture("lossless.webp");
  const ByteBuffer large = test::readWebPFixture("lossy-large.webp");
  auto sized = [](ByteBuffer bytes, std::size_t at, std::uint32_t field) {
    for (int k = 0; k < 4; ++k) bytes.at(at + k) = static_cast<std::uint8_t>(field >> (8 * k));
    return bytes;
  };
  // Lossy: 16-bit width and height after the start code; lossless: 14 bits
  // each, less one, after the signature byte.
  const std::uint32_t kLossyHuge = 16383 | 16383u << 16;
  const std::uint32_t kLosslessHuge = 16383 | 16383u << 14;
  constexpr std::uint64_t kScaledPixels = std::uint64_t{kWebPDetailPerBox} * 136 * kWebPDetailPerBox * 130;
  struct Case {
    const char* name;
    ByteBuffer bytes;
    DecodeStatus status;
    std::uint64_t mostPixels;  // single pixels the sink may get
  };
  const Case cases[] = {
      {"lossy 1400 x 1100 cut to 2 KB", ByteBuffer(large.begin(), large.begin() + 2048), DecodeStatus::Ok,
       kScaledPixels},
      {"lossy, 16383 x 16383 claimed", sized(lossy, 26, kLossyHuge), DecodeStatus::Corrupt, 0},
      {"lossless, 16384 x 16384 claimed", sized(lossless, 21, kLosslessHuge), DecodeStatus::OverLimit, 0},
      {"lossless 4000 x 4000 of one colour", test::readWebPFixture("solid-lossless.webp"), DecodeStatus::Ok,
       kMaxWebPWholePixels},
  };
  for (const Case& c : cases) {
    ASSERT_LT(c.bytes.size(), 4096u) << c.name;
    CountingSink sink;
    EXPECT_EQ(decodeWebP(c.bytes, sink, kBox), c.status) << c.name;
    if (c.status == DecodeStatus::Ok) {
      EXPECT_TRUE(sink.everyRowOnce()) << c.name;
    }
    EXPECT_LE(sink.pixelsGiven, c.mostPixels) << c.name;
  }
}

}  // namespace
}  // namespace moxilo
