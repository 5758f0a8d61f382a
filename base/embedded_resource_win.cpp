/*
 * Finds the program's RCDATA resource and returns its bytes where they lie, empty if any lookup
 * step fails.
 */
#include "base/embedded_resource_win.h"

#include <windows.h>

namespace moxilo {

ByteSpan embeddedResource(int id) {
  constexpr WORD kRcData = 10;  // RT_RCDATA, named here as a wide resource type
  HRSRC info = FindResourceW(nullptr, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(kRcData));
  if (!info) return {};
  HGLOBAL loaded = LoadResource(nullptr, info);
  if (!loaded) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(LockResource(loaded));
  if (!bytes) return {};
  // The span's length comes from SizeofResource, not from the data.
  return ByteSpan(bytes, SizeofResource(nullptr, info));
}

}  // namespace moxilo
