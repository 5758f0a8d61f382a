#pragma once
// One block of 64 JPEG coefficients packed into a few bytes, for holding a
// multi-scan file's coefficients compactly. Most of a photo's coefficients
// are zero and the rest small.
//
// A packed block: a head byte with the count of coefficients up to the last
// non-zero one in zig-zag order (at least 1), then that many values: the DC
// value's change from the block before and the AC values, one byte each, or
// two each (a flag in the head) when one of them needs it. A block of many
// coefficients that all fit a byte is kept as its 64 bytes in natural order
// instead, under a head of its own.
#include <cstddef>
#include <cstdint>
#include <cstdio>  // jpeglib.h uses FILE
#include <span>

#include <jpeglib.h>

namespace moxilo {

// Bytes one packed block takes at most: a head byte, then 64 two-byte values.
inline constexpr std::size_t kMaxPackedBlockBytes = 1 + DCTSIZE2 * 2;

// How a block is looked over and copied: with SSE2 where the processor has it
// (every x86-64, and every x86 of this century), else one coefficient at a
// time. Both give the same bytes.
enum class BlockCode { Sse2, Portable };
BlockCode fastestBlockCode();

// Packs `block` after a block whose DC value was `previousDc` (then set to
// this block's) into `out`, which has room for kMaxPackedBlockBytes; returns
// the bytes written.
std::size_t packBlock(const JCOEF* block, JCOEF& previousDc, std::uint8_t* out, BlockCode code);

// Unpacks the block at the front of `in` into `block`, whose coefficients are
// zero beforehand; `previousDc` as for packBlock. Returns the bytes read, or 0
// when `in` does not start with a whole packed block.
std::size_t unpackBlock(std::span<const std::uint8_t> in, JCOEF& previousDc, JCOEF* block, BlockCode code);

}  // namespace moxilo
