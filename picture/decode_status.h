#pragma once
// A decoder's outcome. Platform-free.
#include <string_view>

namespace moxilo {

// Why a decoder gave nothing; for developers and tools, the program only sees
// "a picture" or "nothing".
enum class DecodeStatus { Ok, Truncated, Unsupported, OverLimit, Corrupt };
std::string_view toString(DecodeStatus status);

}  // namespace moxilo
