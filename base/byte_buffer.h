#pragma once
// ByteBuffer: a counted byte array owned by whoever holds it; empty means "nothing".
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace moxilo {

using ByteBuffer = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;
// Bytes that never change once made, shared by everyone who reads them (a
// picture's file and the threads that decode it): they live as long as the
// last reader holds them.
using SharedBytes = std::shared_ptr<const ByteBuffer>;

}  // namespace moxilo
