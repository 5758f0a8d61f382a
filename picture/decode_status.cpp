/*
 * Turns each decode outcome into a short lowercase name for developers and tools.
 */
#include "picture/decode_status.h"

namespace moxilo {

std::string_view toString(DecodeStatus status) {
  switch (status) {
    case DecodeStatus::Ok: return "ok";
    case DecodeStatus::Truncated: return "truncated";
    case DecodeStatus::Unsupported: return "unsupported";
    case DecodeStatus::OverLimit: return "over limit";
    case DecodeStatus::Corrupt: return "corrupt";
    case DecodeStatus::Cancelled: return "cancelled";
  }
  // Reached only for a value outside the enumeration.
  return "?";
}

}  // namespace moxilo
