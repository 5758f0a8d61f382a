#pragma once
// A decoder's outcome. Platform-free.
#include <string_view>

namespace moxilo {

// Why a decoder gave nothing; for developers and tools, the program only sees
// "a picture" or "nothing". Cancelled: the request's cancel flag was set, so
// whatever the sink got is of no use.
enum class DecodeStatus { Ok, Truncated, Unsupported, OverLimit, Corrupt, Cancelled };
std::string_view toString(DecodeStatus status);

}  // namespace moxilo
