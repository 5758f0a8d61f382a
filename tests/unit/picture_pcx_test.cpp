/*
 * Checks decodePcx against small files built by makePcx. One test decodes 8-bit and 1-bit
 * run-length data at full size and compares every pixel top-down. The other changes one field of a
 * decodable 2x2 file, or cuts a file short, and expects a given refusal status.
 */
#include <gtest/gtest.h>

#include <vector>

#include "picture/pcx_decoder.h"
#include "tests/unit/picture_test_bytes.h"

namespace moxilo {
namespace {

using testing::expectFullSizeDecode;
using testing::FailureCase;
using testing::makePcx;
using testing::PcxRecipe;

// Three distinct palette colours, so a wrong index shows as a wrong pixel.
constexpr Pixel kA = 0x102030, kB = 0xA0B0C0, kC = 0xFFEE00;

struct DecodeCase {
  const char* name;
  PcxRecipe recipe;
  Size size;
  std::vector<Pixel> want;
};

// In the 1-bit case, 0xA0 0x40 gives the bits 1010000001 for the ten pixels of row one, and the
// run 0xC2 0xFF gives two bytes of set bits, which make row two white.
TEST(PicturePcx, DecodesRunLengthRows) {
  // A byte with its top two bits set is a run: its low six bits give the count and the next byte
  // the value. So 0xC3 2 yields three of index 2, and 0xFF asks for 63 though only two pixels fit.
  const DecodeCase cases[] = {
      {"8-bit literals", {.right = 1, .bottom = 1, .data = {0, 1, 2, 0}, .palette = {kA, kB, kC}},
       {2, 2}, {kA, kB, kC, kA}},
      {"8-bit run of three",
       {.right = 2, .bytesPerLine = 3, .data = {0xC3, 2}, .palette = {kA, kB, kC}}, {3, 1}, {kC, kC, kC}},
      {"a run may cross into the next scanline",
       {.right = 1, .bottom = 1, .data = {0xC3, 1, 2}, .palette = {kA, kB, kC}}, {2, 2}, {kB, kB, kB, kC}},
      {"a run past the last scanline is cut off",
       {.right = 1, .data = {0xFF, 1}, .palette = {kA, kB}}, {2, 1}, {kB, kB}},
      {"a zero-length run adds nothing",
       {.right = 1, .data = {0xC0, 2, 1, 0}, .palette = {kA, kB}}, {2, 1}, {kB, kA}},
      {"padding bytes past the width are skipped",
       {.right = 0, .bottom = 1, .bytesPerLine = 2, .data = {1, 2, 0, 2}, .palette = {kA, kB}}, {1, 2}, {kB, kA}},
      {"window not at the origin", {.left = 5, .top = 7, .right = 6, .bottom = 7, .data = {1, 0}, .palette = {kA, kB}},
       {2, 1}, {kB, kA}},
      {"1-bit: a set bit is white, a clear bit black",
       {.version = 3, .bitsPerPixel = 1, .right = 9, .bottom = 1, .bytesPerLine = 2,
        .data = {0xA0, 0x40, 0xC2, 0xFF}},
       {10, 2},
       {0xFFFFFF, 0, 0xFFFFFF, 0, 0, 0, 0, 0, 0, 0xFFFFFF,
        0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
  };
  for (const auto& c : cases) {
    // expectFullSizeDecode asserts on the status, so the loop ends at the first case that does not
    // decode.
    ASSERT_NO_FATAL_FAILURE(expectFullSizeDecode(decodePcx, makePcx(c.recipe), c.size, c.want, c.name));
  }
}

TEST(PicturePcx, RefusesWhatItDoesNotTake) {
  // A 2x2 file that decodes; its palette is left empty, so makePcx writes it all black.
  const PcxRecipe ok = {.right = 1, .bottom = 1, .data = {0, 1, 2, 0}};
  // Each built case is the good file with one recipe field changed.
  auto with = [&](auto change) {
    PcxRecipe r = ok;
    change(r);
    return makePcx(r);
  };
  // At one bit a pixel makePcx writes no palette, so with no data these are the 128 header bytes
  // alone.
  const ByteBuffer header = makePcx({.bitsPerPixel = 1, .data = {}});
  // This file is 901 bytes; cutting it at 200 keeps the header, the four data bytes, the marker
  // and part of the palette.
  const ByteBuffer whole = makePcx(ok);
  const FailureCase cases[] = {
      {"image data ends early", with([](PcxRecipe& r) { r.data = {0, 1, 2}; }), DecodeStatus::Truncated},
      {"a run's value byte missing", with([](PcxRecipe& r) { r.data = {0, 1, 2, 0xC1}; }), DecodeStatus::Truncated},
      {"no 0x0C before the palette", with([](PcxRecipe& r) { r.paletteMarker = false; }), DecodeStatus::Corrupt},
      {"right before left", with([](PcxRecipe& r) { r.left = 2; }), DecodeStatus::Corrupt},
      {"bottom above top", with([](PcxRecipe& r) { r.top = 2; }), DecodeStatus::Corrupt},
      {"scanline shorter than the width", with([](PcxRecipe& r) { r.bytesPerLine = 1; }), DecodeStatus::Corrupt},
      {"three planes", with([](PcxRecipe& r) { r.planes = 3; }), DecodeStatus::Unsupported},
      {"4 bits a pixel", with([](PcxRecipe& r) { r.bitsPerPixel = 4; }), DecodeStatus::Unsupported},
      {"header only, 128 bytes", header, DecodeStatus::Truncated},
      {"8-bit without room for the palette", ByteBuffer(whole.begin(), whole.begin() + 200),
       DecodeStatus::Truncated},
  };
  for (const auto& c : cases) {
    FullSizeSink sink;
    EXPECT_EQ(decodePcx(c.bytes, sink), c.want) << c.name;
  }
}

}  // namespace
}  // namespace moxilo
