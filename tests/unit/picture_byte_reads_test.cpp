/*
 * Tests the bounds-checked readers that pictures are parsed with: ByteReader's little- and
 * big-endian reads and its lasting failure flag, holdsText, ByteRows cutting bytes into rows of
 * one length, and PngChunks walking the chunks after a PNG signature. Most out-of-range cases pick
 * an offset whose sum with a length wraps past 2^64 or ends just past the data.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "picture/byte_reads.h"
#include "picture/png/png_chunks.h"
#include "tests/unit/picture_test_bytes.h"

namespace moxilo {
namespace {

TEST(ByteReader, ReadsBothByteOrders) {
  const ByteBuffer bytes = {0x01, 0x02, 0x03, 0x04, 0xFE, 0xFF, 0xFF, 0xFF};
  ByteReader reader(bytes);
  EXPECT_EQ(reader.u8(7), 0xFFu);
  EXPECT_EQ(reader.u16le(0), 0x0201u);
  EXPECT_EQ(reader.u16be(0), 0x0102u);
  EXPECT_EQ(reader.u32le(0), 0x04030201u);
  EXPECT_EQ(reader.u32be(0), 0x01020304u);
  // Bytes 4 to 7 are FE FF FF FF, little-endian 0xFFFFFFFE, which is -2 as a signed 32-bit value.
  EXPECT_EQ(reader.i32le(4), -2);
  EXPECT_EQ(reader.span(2, 3).size(), 3u);
  EXPECT_TRUE(reader.ok());
}

// A read that does not fit gives 0 or nothing and fails the reader for good,
// offsets near 2^64 included (no sum wraps round to a small offset).
TEST(ByteReader, AReadPastTheEndGivesZeroAndStaysFailed) {
  const ByteBuffer bytes = {1, 2, 3, 4, 5};
  // kFar is 2^64 - 2, so kFar + 4 wraps to 2, inside the five bytes, and only a check that cannot
  // wrap refuses it. span(2, kFar) ends at 2^64, which wraps to 0. Being constexpr, kFar can be
  // read in the captureless lambdas that convert to the function pointers below.
  constexpr std::uint64_t kFar = std::numeric_limits<std::uint64_t>::max() - 1;
  const struct {
    const char* name;
    std::uint32_t (*read)(ByteReader&);
  } cases[] = {
      {"u8 one past the end", [](ByteReader& r) -> std::uint32_t { return r.u8(5); }},
      {"u16le over the last byte", [](ByteReader& r) -> std::uint32_t { return r.u16le(4); }},
      {"u16be over the last byte", [](ByteReader& r) -> std::uint32_t { return r.u16be(4); }},
      {"u32le over the end", [](ByteReader& r) -> std::uint32_t { return r.u32le(2); }},
      {"u32be over the end", [](ByteReader& r) -> std::uint32_t { return r.u32be(2); }},
      {"i32le far away", [](ByteReader& r) { return static_cast<std::uint32_t>(r.i32le(kFar)); }},
      {"span one byte too long", [](ByteReader& r) { return static_cast<std::uint32_t>(r.span(1, 5).size()); }},
      {"span whose end wraps", [](ByteReader& r) { return static_cast<std::uint32_t>(r.span(2, kFar).size()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new reader for each case, so a failure left by one case cannot make the next case pass.
    ByteReader reader(bytes);
    EXPECT_EQ(c.read(reader), 0u);
    EXPECT_FALSE(reader.ok());
    EXPECT_EQ(reader.u8(0), 1u) << "reads in range still read";
    EXPECT_FALSE(reader.ok()) << "the failure stays";
  }
}

TEST(ByteReader, TextMatchesOnlyWhereTheBytesHoldIt) {
  const ByteBuffer bytes = {'R', 'I', 'F', 'F', 0, 0};
  EXPECT_TRUE(holdsText(bytes, 0, "RIFF"));
  EXPECT_FALSE(holdsText(bytes, 1, "RIFF"));
  EXPECT_FALSE(holdsText(bytes, 4, "RIFF")) << "runs past the end";
  // The largest offset plus a one-byte length wraps to 0, where 'R' does lie, so false here shows
  // that no wrapped sum is used.
  EXPECT_FALSE(holdsText(bytes, std::numeric_limits<std::uint64_t>::max(), "R"));
  EXPECT_FALSE(holdsText({}, 0, "R"));
}

// Rows are handed out whole or not at all: the last row cut short, a row
// past the end and a row number whose offset would wrap give nothing.
TEST(ByteRows, GivesOnlyRowsTheBytesHoldWhole) {
  const ByteBuffer bytes = {1, 2, 3, 4, 5, 6, 7};
  // Seven bytes in rows of 3 make two whole rows, and row 2 would need bytes 6 to 8.
  const ByteRows rows(bytes, 3);
  EXPECT_EQ(rows.count(), 2u);
  EXPECT_EQ(ByteBuffer(rows.row(1).begin(), rows.row(1).end()), (ByteBuffer{4, 5, 6}));
  EXPECT_TRUE(rows.row(2).empty()) << "one of its three bytes held";
  // Row (2^64 - 1) / 3 + 1 of 3 bytes starts at 2^64 + 2, which wraps to 2, where a whole row
  // would fit in the seven bytes.
  EXPECT_TRUE(rows.row(std::numeric_limits<std::uint64_t>::max() / 3 + 1).empty()) << "offset wraps";
  EXPECT_TRUE(ByteRows(bytes, 8).row(0).empty()) << "a row longer than the bytes";
  EXPECT_EQ(ByteRows(bytes, 0).count(), 0u);
  EXPECT_TRUE(ByteRows(bytes, 0).row(0).empty());
}

// The chunks of a PNG: each with its type, the data the bytes hold and its
// CRC when the whole chunk is there; the walk stops at a chunk header cut
// short or a length past 2^31 - 1.
TEST(PngChunks, WalksTheChunksAsFarAsTheBytesHoldThem) {
  // Writes a chunk: a big-endian length, the four type letters, `held` zero bytes of data and, if
  // asked, the CRC AA BB CC DD. `held` may be less than the length, so a case can cut the data
  // short.
  auto chunk = [](testing::ByteWriter& w, std::uint32_t length, const char* type, std::size_t held,
                  bool crc) {
    w.raw({static_cast<std::uint8_t>(length >> 24), static_cast<std::uint8_t>(length >> 16),
           static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
    for (int k = 0; k < 4; ++k) w.u8(static_cast<std::uint8_t>(type[k]));
    w.zeros(held);
    if (crc) w.raw({0xAA, 0xBB, 0xCC, 0xDD});
  };
  struct Want {
    const char* type;
    std::size_t data;
    // crc is empty when the four CRC bytes are not all held.
    std::optional<std::uint32_t> crc;
  };
  const struct {
    const char* name;
    std::vector<std::uint8_t> tail;  // after the signature
    std::vector<Want> want;
  } cases[] = {
      {"whole chunks", [&] { testing::ByteWriter w; chunk(w, 3, "IHDR", 3, true); chunk(w, 0, "IEND", 0, true); return w.bytes; }(),
       {{"IHDR", 3, 0xAABBCCDD}, {"IEND", 0, 0xAABBCCDD}}},
      {"data cut short: what is held, no CRC", [&] { testing::ByteWriter w; chunk(w, 10, "eXIf", 4, false); return w.bytes; }(),
       {{"eXIf", 4, std::nullopt}}},
      {"CRC cut short", [&] { testing::ByteWriter w; chunk(w, 2, "tEXt", 2, false); w.u8(0xAA); return w.bytes; }(),
       {{"tEXt", 2, std::nullopt}}},
      {"a header cut short ends the walk", [&] { testing::ByteWriter w; chunk(w, 0, "IEND", 0, true); w.raw({0, 0, 0}); return w.bytes; }(),
       {{"IEND", 0, 0xAABBCCDD}}},
      {"a length past 2^31 - 1 ends the walk", [&] { testing::ByteWriter w; chunk(w, 0x80000000, "IDAT", 8, true); return w.bytes; }(),
       {}},
  };
  // Each case is the PNG signature followed by its chunks, and after the wanted chunks next() must
  // give nothing more. Length 0x80000000 is 2^31, so that case yields no chunk even though its
  // data and CRC are present.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ByteBuffer file(kPngSignature.begin(), kPngSignature.end());
    file.insert(file.end(), c.tail.begin(), c.tail.end());
    PngChunks chunks(file);
    for (const Want& want : c.want) {
      const std::optional<PngChunk> got = chunks.next();
      ASSERT_TRUE(got.has_value()) << want.type;
      EXPECT_TRUE(got->is(want.type)) << want.type;
      EXPECT_EQ(got->data().size(), want.data) << want.type;
      EXPECT_EQ(got->crc, want.crc) << want.type;
    }
    EXPECT_FALSE(chunks.next().has_value());
  }
}

}  // namespace
}  // namespace moxilo
