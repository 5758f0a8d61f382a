#pragma once
// Reads of numbers and fields over a byte span that cannot run past its end.
// A ByteReader checks every read against the span: one that does not fit
// gives 0 (or an empty span) and marks the reader failed, and the mark stays.
// So a header's fields are read first and ok() is asked once after them; a
// forgotten check gives wrong numbers, never a read outside the bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/byte_buffer.h"

namespace moxilo {

// True when [offset, offset + count) lies inside the bytes; never overflows.
inline bool fits(ByteSpan bytes, std::uint64_t offset, std::uint64_t count) {
  return offset <= bytes.size() && count <= bytes.size() - offset;
}

// Whether the bytes at `at` spell `text` (a chunk type, a signature); false
// when they run past the end.
inline bool holdsText(ByteSpan bytes, std::uint64_t at, std::string_view text) {
  if (!fits(bytes, at, text.size())) return false;
  const ByteSpan field = bytes.subspan(static_cast<std::size_t>(at), text.size());
  return std::equal(text.begin(), text.end(), field.begin(),
                    [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

class ByteReader {
 public:
  explicit ByteReader(ByteSpan bytes) : bytes_(bytes) {}

  std::uint8_t u8(std::uint64_t at) { return static_cast<std::uint8_t>(number(at, 1, false)); }
  std::uint16_t u16le(std::uint64_t at) { return static_cast<std::uint16_t>(number(at, 2, false)); }
  std::uint32_t u32le(std::uint64_t at) { return number(at, 4, false); }
  std::int32_t i32le(std::uint64_t at) { return static_cast<std::int32_t>(u32le(at)); }
  std::uint16_t u16be(std::uint64_t at) { return static_cast<std::uint16_t>(number(at, 2, true)); }
  std::uint32_t u32be(std::uint64_t at) { return number(at, 4, true); }

  // The `count` bytes at `at`; empty, and the reader failed, when they run
  // past the end.
  ByteSpan span(std::uint64_t at, std::uint64_t count) {
    if (!fits(bytes_, at, count)) {
      failed_ = true;
      return {};
    }
    return bytes_.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(count));
  }

  bool holds(std::uint64_t at, std::string_view text) const { return holdsText(bytes_, at, text); }
  bool fitsAt(std::uint64_t at, std::uint64_t count) const { return fits(bytes_, at, count); }
  std::uint64_t size() const { return bytes_.size(); }
  ByteSpan bytes() const { return bytes_; }

  // False once any read ran past the end.
  bool ok() const { return !failed_; }

 private:
  std::uint32_t number(std::uint64_t at, std::size_t count, bool bigEndian) {
    const ByteSpan field = span(at, count);
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < field.size(); ++k) {
      const std::uint32_t byte = field[bigEndian ? k : field.size() - 1 - k];
      value = (value << 8) | byte;
    }
    return value;
  }

  ByteSpan bytes_;
  bool failed_ = false;
};

// Bytes that `width` pixels of `bitCount` bits take, the last byte partly used.
constexpr std::uint64_t packedRowBytes(std::uint64_t width, std::uint32_t bitCount) {
  return (width * bitCount + 7) / 8;
}

// Rows of `stride` bytes one after another: a bitmap's stored rows, a colour
// table's entries. A row is checked against the bytes once, whole, when it is
// handed out; a decoder then indexes inside the row's span, whose own end the
// standard library's checks hold it to where they are on.
class ByteRows {
 public:
  ByteRows(ByteSpan bytes, std::uint64_t stride)
      : bytes_(bytes), stride_(stride), count_(stride == 0 ? 0 : bytes.size() / stride) {}

  // How many whole rows the bytes hold.
  std::uint64_t count() const { return count_; }

  // The `stride` bytes of row `k`; empty when the bytes do not hold all of them.
  ByteSpan row(std::uint64_t k) const {
    if (k >= count_) return {};
    return bytes_.subspan(static_cast<std::size_t>(k * stride_), static_cast<std::size_t>(stride_));
  }

 private:
  ByteSpan bytes_;
  std::uint64_t stride_;
  std::uint64_t count_;
};

}  // namespace moxilo
