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

#include "avatar/picture/gif_animation.h"
#include "avatar/picture/gif_decoder.h"
#include "tests/unit/gif_test_file.h"

namespace moxilo {
namespace {

using test::GifTestFile;
using test::GifTestFrame;
using test::makeGif;

constexpr Size kBox{136, 130};
const std::vector<Pixel> kColours = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

// Counts the pixels handed over one by one and the calls, and checks that
// every row arrives exactly once.
class CountingSink final : public RowSink {
 public:
  bool begin(std::uint32_t width, std::uint32_t height) override {
    width_ = width;
    seen_.assign(height, 0);
    return true;
  }
  void row(std::uint32_t y, std::span<const Pixel> pixels) override { framedRows(y, 1, 0, 0, pixels, 0); }
  void framedRows(std::uint32_t first, std::uint32_t count, Pixel, std::uint32_t before,
                  std::span<const Pixel> pixels, std::uint32_t after) override {
    ++calls;
    pixelsGiven += pixels.size();
    EXPECT_EQ(std::uint64_t{before} + pixels.size() + after, width_) << "row " << first;
    for (std::uint32_t y = first; y < first + count; ++y) ++seen_.at(y);
  }
  bool everyRowOnce() const {
    return std::all_of(seen_.begin(), seen_.end(), [](int n) { return n == 1; });
  }

  std::uint64_t calls = 0;
  std::uint64_t pixelsGiven = 0;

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

// An animation whose frames cover a few pixels of a large screen hands over
// those pixels and white runs around them.
TEST(PictureBoundedWork, AnimationCanvasAroundSmallFrames) {
  const ByteBuffer bytes = makeGif({4096, 2048, kColours, {solid(100, 50, 2, 2), solid(3000, 2000, 3, 3)}});
  const auto animation = GifAnimation::create(bytes);
  ASSERT_NE(animation, nullptr);
  // Each step: the pixels the frames have covered so far, and their rows.
  const std::pair<std::uint64_t, std::uint64_t> steps[] = {{4, 2}, {13, 5}};
  for (std::size_t k = 0; k < std::size(steps); ++k) {
    if (k > 0) animation->advance();
    CountingSink sink;
    ASSERT_TRUE(animation->drawCanvas(sink)) << "step " << k;
    EXPECT_TRUE(sink.everyRowOnce()) << "step " << k;
    EXPECT_EQ(sink.pixelsGiven, steps[k].first) << "step " << k;
    // A call for each covered row, and one for each white stretch around them.
    EXPECT_LE(sink.calls, 2 * steps[k].second + 1) << "step " << k;
  }
}

}  // namespace
}  // namespace moxilo
