/*
 * Checks that recognisePicture names a picture kind from a file's leading bytes, or gives none.
 * The cases cover near misses of each signature and inputs too short to hold one. A second test
 * shows that bytes after a BMP's opening do not change the answer.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "picture/recognise.h"

namespace moxilo {
namespace {

// The leading bytes and the expected kind, with nullopt where nothing should match.
struct RecognitionCase {
  const char* name;
  std::vector<std::uint8_t> lead;
  std::optional<PictureKind> want;
};

TEST(PictureRecognise, FirstMatchingRowOfTheTable) {
  using K = PictureKind;
  // ICO and CUR need a zero reserved word, type 1 or 2 and a nonzero little-endian image count.
  // PCX needs encoding 1, and a version of at most 5 for 8 bits or exactly 3 for 1 bit.
  const RecognitionCase cases[] = {
      {"BMP", {'B', 'M', 0, 0, 0, 0}, K::Bmp},
      {"JPEG", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10}, K::Jpeg},
      {"ICO", {0, 0, 1, 0, 1, 0}, K::Ico},
      {"ICO, count in the high byte", {0, 0, 1, 0, 0, 1}, K::Ico},
      {"ICO, no images", {0, 0, 1, 0, 0, 0}, std::nullopt},
      {"CUR", {0, 0, 2, 0, 3, 0}, K::Cur},
      {"type 3", {0, 0, 3, 0, 1, 0}, std::nullopt},
      {"reserved word not 0", {1, 0, 1, 0, 1, 0}, std::nullopt},
      {"GIF87a", {'G', 'I', 'F', '8', '7', 'a'}, K::Gif},
      {"GIF89a", {'G', 'I', 'F', '8', '9', 'a'}, K::Gif},
      {"GIF88a", {'G', 'I', 'F', '8', '8', 'a'}, std::nullopt},
      {"GIF89b", {'G', 'I', 'F', '8', '9', 'b'}, std::nullopt},
      {"PCX 8-bit version 5", {0x0A, 5, 1, 8, 0, 0}, K::Pcx8},
      {"PCX 8-bit version 0", {0x0A, 0, 1, 8, 0, 0}, K::Pcx8},
      {"PCX 8-bit version 6", {0x0A, 6, 1, 8, 0, 0}, std::nullopt},
      {"PCX 8-bit not encoded", {0x0A, 5, 0, 8, 0, 0}, std::nullopt},
      {"PCX 1-bit version 3", {0x0A, 3, 1, 1, 0, 0}, K::Pcx1},
      {"PCX 1-bit version 5", {0x0A, 5, 1, 1, 0, 0}, std::nullopt},
      {"PCX 4-bit", {0x0A, 5, 1, 4, 0, 0}, std::nullopt},
      {"PNG", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, K::Png},
      {"PNG, line ends turned to LF", {0x89, 'P', 'N', 'G', 0x0A, 0x1A, 0x0A, 0}, std::nullopt},
      {"PNG cut to seven bytes", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A}, std::nullopt},
      {"WebP", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'E', 'B', 'P'}, K::WebP},
      {"WAVE", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, std::nullopt},
      {"WebP cut to eleven bytes", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'E', 'B'}, std::nullopt},
      {"text", {'h', 'e', 'l', 'l', 'o', ' '}, std::nullopt},
      {"five bytes of a BMP", {'B', 'M', 0, 0, 0}, std::nullopt},
      {"empty", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(recognisePicture(c.lead), c.want) << c.name;
  }
}

TEST(PictureRecognise, OnlyTheFirstSixBytesCount) {
  std::vector<std::uint8_t> bytes = {'B', 'M', 0, 0, 0, 0};
  // Filling out to 4096 bytes of 0xFF leaves the BMP match intact. With 'G' in front, the first
  // six bytes match no kind.
  bytes.resize(4096, 0xFF);
  EXPECT_EQ(recognisePicture(bytes), PictureKind::Bmp);
  bytes[0] = 'G';
  EXPECT_EQ(recognisePicture(bytes), std::nullopt);
}

}  // namespace
}  // namespace moxilo
