/*
 * Copies a skin number's embedded resource into an owned buffer; a number with no resource id
 * gives an empty one.
 */
#include "skin/skin_data_win.h"

#include "base/embedded_resource_win.h"
#include "skin/skin_catalogue.h"

namespace moxilo {

ByteBuffer loadSkinData(int skinNumber) {
  const std::optional<int> id = skinResourceId(skinNumber);
  if (!id) return {};
  const ByteSpan skin = embeddedResource(*id);
  return ByteBuffer(skin.begin(), skin.end());
}

}  // namespace moxilo
