// Packed coefficient blocks: every block comes back exactly, both ways of
// packing give the same bytes, sizes follow the format, and packed bytes cut
// short are refused.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "picture/jpeg/jpeg_block_packing.h"

namespace moxilo {
namespace {

using Block = std::array<JCOEF, DCTSIZE2>;

constexpr BlockCode kCodes[] = {BlockCode::Sse2, BlockCode::Portable};

Block with(std::initializer_list<std::pair<int, int>> values) {
  Block block{};
  for (const auto& [at, value] : values) block[at] = static_cast<JCOEF>(value);
  return block;
}

// Packs the blocks one after another, as a block row is packed.
std::vector<std::uint8_t> packRow(const std::vector<Block>& blocks, BlockCode code) {
  std::vector<std::uint8_t> bytes(blocks.size() * kMaxPackedBlockBytes);
  std::size_t size = 0;
  JCOEF previousDc = 0;
  for (const Block& block : blocks) size += packBlock(block.data(), previousDc, bytes.data() + size, code);
  bytes.resize(size);
  return bytes;
}

std::vector<Block> unpackRow(std::span<const std::uint8_t> bytes, std::size_t count, BlockCode code) {
  std::vector<Block> blocks(count);
  JCOEF previousDc = 0;
  for (Block& block : blocks) {
    const std::size_t used = unpackBlock(bytes, previousDc, block.data(), code);
    EXPECT_NE(used, 0u);
    if (used == 0) break;
    bytes = bytes.subspan(used);
  }
  EXPECT_TRUE(bytes.empty());
  return blocks;
}

TEST(JpegBlockPacking, BlocksComeBackExactlyInTheFormatsSize) {
  struct Case {
    const char* name;
    Block block;
    std::size_t packedSize;  // after a block whose DC value was 0
  };
  Block dense{};
  for (int i = 0; i < DCTSIZE2; ++i) dense[i] = static_cast<JCOEF>(i % 2 == 0 ? -128 + i : 127 - i);
  const Case cases[] = {
      {"all zero", with({}), 1 + 1},
      {"DC only", with({{0, -100}}), 1 + 1},
      {"DC past a byte", with({{0, 200}}), 1 + 2},
      {"first AC values at a byte's ends", with({{0, 3}, {1, -128}, {8, 127}}), 1 + 3},
      {"an AC value past a byte", with({{1, 128}}), 1 + 2 * 2},
      {"an AC value below a byte", with({{8, -129}}), 1 + 3 * 2},
      {"last zig-zag position only", with({{63, 1}}), 1 + 64},
      {"15 coefficients: still by zig-zag", with({{0, 1}, {1, 1}, {8, 1}, {16, 1}, {9, 1}, {2, 1}, {3, 1},
                                                  {10, 1}, {17, 1}, {24, 1}, {32, 1}, {25, 1}, {18, 1}, {11, 1},
                                                  {4, 1}}),
       1 + 15},
      {"zig-zag position 15: whole", with({{5, 1}}), 1 + 64},
      {"every value small: whole", dense, 1 + 64},
      {"extremes", with({{0, -32768}, {1, 32767}, {63, -32768}}), 1 + 2 * 64},
  };
  for (const Case& c : cases) {
    for (const BlockCode code : kCodes) {
      const std::vector<std::uint8_t> bytes = packRow({c.block}, code);
      EXPECT_EQ(bytes.size(), c.packedSize) << c.name;
      EXPECT_EQ(unpackRow(bytes, 1, code), std::vector<Block>{c.block}) << c.name;
    }
  }
}

// Rows of random blocks, sparse as photos are and dense as grain is, with DC
// values that wrap: the two codes agree byte for byte and every row comes back.
TEST(JpegBlockPacking, RandomRowsComeBackAndBothCodesAgree) {
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::vector<Block> blocks(1 + random() % 40);
    const int spread = round % 4 == 0 ? 32768 : round % 4 == 1 ? 300 : 40;
    for (Block& block : blocks) {
      const int filled = static_cast<int>(random() % (DCTSIZE2 + 1));
      for (int k = 0; k < filled; ++k) {
        block[random() % DCTSIZE2] = static_cast<JCOEF>(static_cast<int>(random() % (2 * spread)) - spread);
      }
    }
    const std::vector<std::uint8_t> sse2 = packRow(blocks, BlockCode::Sse2);
    const std::vector<std::uint8_t> portable = packRow(blocks, BlockCode::Portable);
    ASSERT_EQ(sse2, portable) << "round " << round;
    for (const BlockCode code : kCodes) ASSERT_EQ(unpackRow(sse2, blocks.size(), code), blocks) << "round " << round;
  }
}

TEST(JpegBlockPacking, BytesCutShortAreRefused) {
  for (const Block& block : {with({{0, 5}, {1, 3}}), with({{1, 300}}), with({{5, 1}})}) {
    const std::vector<std::uint8_t> bytes = packRow({block}, BlockCode::Portable);
    for (std::size_t keep = 0; keep < bytes.size(); ++keep) {
      Block out{};
      JCOEF previousDc = 0;
      EXPECT_EQ(unpackBlock(std::span(bytes).first(keep), previousDc, out.data(), BlockCode::Portable), 0u)
          << keep << " of " << bytes.size() << " bytes";
    }
  }
  // A head that counts no coefficient, or more than a block has.
  for (const std::uint8_t head : {std::uint8_t{0x00}, std::uint8_t{0x80}, std::uint8_t{66}, std::uint8_t{0xC1}}) {
    const std::vector<std::uint8_t> bytes(kMaxPackedBlockBytes, head);
    Block out{};
    JCOEF previousDc = 0;
    EXPECT_EQ(unpackBlock(bytes, previousDc, out.data(), BlockCode::Portable), 0u) << int{head};
  }
}

}  // namespace
}  // namespace moxilo
