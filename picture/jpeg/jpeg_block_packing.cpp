#include "picture/jpeg/jpeg_block_packing.h"

#include <array>
#include <bit>

#if defined(__i386__) || defined(__x86_64__)
#define MOXILO_X86 1
#include <emmintrin.h>
#endif

namespace moxilo {
namespace {

// Zig-zag position k of a block holds the coefficient at kNaturalOrder[k].
constexpr std::array<std::uint8_t, DCTSIZE2> kNaturalOrder = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

constexpr unsigned kCountBits = 0x7F;
constexpr unsigned kWideFlag = 0x80;
// A block this full is kept whole in natural order, one byte a coefficient:
// a little more room, but no zig-zag walk either way.
constexpr unsigned kDenseCount = 16;
constexpr unsigned kDenseHead = DCTSIZE2 + 1;

// What packing needs to know of a block at a glance.
struct BlockSurvey {
  std::uint64_t nonZero = 0;  // bit i set where block[i] is not zero
  bool wideAc = false;        // an AC value past a byte's range
};

bool fitsByte(JCOEF value) { return static_cast<std::uint16_t>(value + 128) <= 255; }

BlockSurvey surveyPortable(const JCOEF* block) {
  BlockSurvey result;
  for (int i = 0; i < DCTSIZE2; ++i) {
    result.nonZero |= std::uint64_t{block[i] != 0} << i;
    if (i > 0 && !fitsByte(block[i])) result.wideAc = true;
  }
  return result;
}

void packDensePortable(const JCOEF* block, JCOEF dcChange, std::uint8_t* out) {
  out[0] = static_cast<std::uint8_t>(dcChange);
  for (int i = 1; i < DCTSIZE2; ++i) out[i] = static_cast<std::uint8_t>(block[i]);
}

void unpackDensePortable(const std::uint8_t* in, JCOEF* block) {
  for (int i = 0; i < DCTSIZE2; ++i) block[i] = static_cast<std::int8_t>(in[i]);
}

#if MOXILO_X86
// Sixteen coefficients at a time.
[[gnu::target("sse2")]] BlockSurvey surveySse2(const JCOEF* block) {
  BlockSurvey result;
  const __m128i zero = _mm_setzero_si128();
  const __m128i bias = _mm_set1_epi16(128);
  // Lane 0 of the first vector is the DC value, judged on its own.
  const __m128i acLanes = _mm_set_epi16(-1, -1, -1, -1, -1, -1, -1, 0);
  __m128i wide = zero;
  for (int quarter = 0; quarter < 4; ++quarter) {
    const auto* at = reinterpret_cast<const __m128i*>(block + quarter * 16);
    const __m128i first = _mm_loadu_si128(at);
    const __m128i second = _mm_loadu_si128(at + 1);
    // A value plus 128 leaves the lane's high byte clear only within a byte's range.
    const __m128i firstOutside = _mm_srli_epi16(_mm_add_epi16(first, bias), 8);
    wide = _mm_or_si128(wide, quarter == 0 ? _mm_and_si128(firstOutside, acLanes) : firstOutside);
    wide = _mm_or_si128(wide, _mm_srli_epi16(_mm_add_epi16(second, bias), 8));
    const __m128i zeros = _mm_packs_epi16(_mm_cmpeq_epi16(first, zero), _mm_cmpeq_epi16(second, zero));
    const auto zeroBits = static_cast<std::uint32_t>(_mm_movemask_epi8(zeros));
    result.nonZero |= std::uint64_t{~zeroBits & 0xFFFFu} << (quarter * 16);
  }
  result.wideAc = _mm_movemask_epi8(_mm_cmpeq_epi16(wide, zero)) != 0xFFFF;
  return result;
}

[[gnu::target("sse2")]] void packDenseSse2(const JCOEF* block, JCOEF dcChange, std::uint8_t* out) {
  for (int quarter = 0; quarter < 4; ++quarter) {
    const auto* at = reinterpret_cast<const __m128i*>(block + quarter * 16);
    __m128i first = _mm_loadu_si128(at);
    if (quarter == 0) first = _mm_insert_epi16(first, dcChange, 0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + quarter * 16),
                     _mm_packs_epi16(first, _mm_loadu_si128(at + 1)));
  }
}

[[gnu::target("sse2")]] void unpackDenseSse2(const std::uint8_t* in, JCOEF* block) {
  for (int quarter = 0; quarter < 4; ++quarter) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + quarter * 16));
    auto* at = reinterpret_cast<__m128i*>(block + quarter * 16);
    // Each byte doubled into a 16-bit lane, then shifted down with its sign.
    _mm_storeu_si128(at, _mm_srai_epi16(_mm_unpacklo_epi8(bytes, bytes), 8));
    _mm_storeu_si128(at + 1, _mm_srai_epi16(_mm_unpackhi_epi8(bytes, bytes), 8));
  }
}
#endif

BlockSurvey survey(const JCOEF* block, BlockCode code) {
#if MOXILO_X86
  if (code == BlockCode::Sse2) return surveySse2(block);
#endif
  return surveyPortable(block);
}

// The block in natural order, one byte a coefficient, DC as `dcChange`; all
// of its values fit a byte.
void packDense(const JCOEF* block, JCOEF dcChange, std::uint8_t* out, BlockCode code) {
#if MOXILO_X86
  if (code == BlockCode::Sse2) return packDenseSse2(block, dcChange, out);
#endif
  packDensePortable(block, dcChange, out);
}

// Unpacks what packDense wrote; block[0] gets the DC change.
void unpackDense(const std::uint8_t* in, JCOEF* block, BlockCode code) {
#if MOXILO_X86
  if (code == BlockCode::Sse2) return unpackDenseSse2(in, block);
#endif
  unpackDensePortable(in, block);
}

// kZigzagBits[i][byte]: the zig-zag-order bits of natural positions 8i to
// 8i+7 whose bits are set in `byte`.
constexpr auto kZigzagBits = [] {
  std::array<std::array<std::uint64_t, 256>, 8> table{};
  std::array<unsigned, DCTSIZE2> zigzagOf{};
  for (unsigned k = 0; k < DCTSIZE2; ++k) zigzagOf[kNaturalOrder[k]] = k;
  for (unsigned i = 0; i < 8; ++i) {
    for (unsigned byte = 0; byte < 256; ++byte) {
      for (unsigned bit = 0; bit < 8; ++bit) {
        if ((byte >> bit & 1) != 0) table[i][byte] |= std::uint64_t{1} << zigzagOf[8 * i + bit];
      }
    }
  }
  return table;
}();

// The count of zig-zag positions up to the last non-zero one.
unsigned zigzagLength(std::uint64_t nonZero) {
  std::uint64_t zigzag = 0;
  // Most of a photo's blocks have nothing past their first few coefficients.
  for (unsigned i = 0; nonZero != 0; ++i, nonZero >>= 8) zigzag |= kZigzagBits[i][nonZero & 0xFF];
  return zigzag == 0 ? 0 : DCTSIZE2 - static_cast<unsigned>(std::countl_zero(zigzag));
}

void putWord(std::uint8_t* out, JCOEF value) {
  const auto word = static_cast<std::uint16_t>(value);
  out[0] = static_cast<std::uint8_t>(word & 0xFF);
  out[1] = static_cast<std::uint8_t>(word >> 8);
}

JCOEF getWord(const std::uint8_t* in) {
  return static_cast<JCOEF>(static_cast<std::uint16_t>(in[0] | (in[1] << 8)));
}

// Sums modulo 2^16, as JPEG's DC differences wrap.
JCOEF wrappingAdd(JCOEF a, JCOEF b) {
  return static_cast<JCOEF>(static_cast<std::uint16_t>(static_cast<std::uint16_t>(a) + static_cast<std::uint16_t>(b)));
}

}  // namespace

BlockCode fastestBlockCode() {
#if MOXILO_X86
  if (__builtin_cpu_supports("sse2")) return BlockCode::Sse2;
#endif
  return BlockCode::Portable;
}

std::size_t packBlock(const JCOEF* block, JCOEF& previousDc, std::uint8_t* out, BlockCode code) {
  const BlockSurvey look = survey(block, code);
  const unsigned count = zigzagLength(look.nonZero | 1);
  // The DC value as the change from the block before, as the file has it:
  // small in most photos.
  const auto dcChange = static_cast<JCOEF>(static_cast<std::uint16_t>(block[0] - previousDc));
  previousDc = block[0];
  std::uint8_t* values = out + 1;
  if (!look.wideAc && fitsByte(dcChange)) {
    if (count >= kDenseCount) {
      out[0] = static_cast<std::uint8_t>(kDenseHead);
      packDense(block, dcChange, values, code);
      return 1 + DCTSIZE2;
    }
    out[0] = static_cast<std::uint8_t>(count);
    values[0] = static_cast<std::uint8_t>(dcChange);
    for (unsigned k = 1; k < count; ++k) values[k] = static_cast<std::uint8_t>(block[kNaturalOrder[k]]);
    return 1 + count;
  }
  out[0] = static_cast<std::uint8_t>(count | kWideFlag);
  putWord(values, dcChange);
  for (unsigned k = 1; k < count; ++k) putWord(values + 2 * k, block[kNaturalOrder[k]]);
  return 1 + 2 * std::size_t{count};
}

std::size_t unpackBlock(std::span<const std::uint8_t> in, JCOEF& previousDc, JCOEF* block, BlockCode code) {
  if (in.empty()) return 0;
  const unsigned head = in[0];
  const std::uint8_t* values = in.data() + 1;
  if (head == kDenseHead) {
    if (in.size() < 1 + DCTSIZE2) return 0;
    unpackDense(values, block, code);
    previousDc = wrappingAdd(previousDc, block[0]);
    block[0] = previousDc;
    return 1 + DCTSIZE2;
  }
  const unsigned count = head & kCountBits;
  const bool wide = (head & kWideFlag) != 0;
  const std::size_t size = 1 + std::size_t{count} * (wide ? 2 : 1);
  if (count == 0 || count > DCTSIZE2 || in.size() < size) return 0;
  if (!wide) {
    previousDc = wrappingAdd(previousDc, static_cast<std::int8_t>(values[0]));
    for (unsigned k = 1; k < count; ++k) block[kNaturalOrder[k]] = static_cast<std::int8_t>(values[k]);
  } else {
    previousDc = wrappingAdd(previousDc, getWord(values));
    for (unsigned k = 1; k < count; ++k) block[kNaturalOrder[k]] = getWord(values + 2 * k);
  }
  block[0] = previousDc;
  return size;
}

}  // namespace moxilo
