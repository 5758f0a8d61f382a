#include "skin/skin_application_win.h"

#include <cstdint>

#include "skin/skin_data_win.h"
#include "skin/skin_deployment_win.h"

namespace moxilo {
namespace {

// The engine's third argument: always a valid pointer, to an empty text.
constexpr char kEmptyText[] = "";

// SkinH_SetAero's one argument: switch the effect on.
constexpr std::uintptr_t kAeroOn = 1;

std::uintptr_t address(const void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }

}  // namespace

SkinEngineFailure applySkin(int skinNumber) {
  ensureSkinEngineFile();
  // The engine gets this copy only for the duration of the call; it is released
  // as soon as the call returns.
  const ByteBuffer skin = loadSkinData(skinNumber);
  return callSkinEngine(SkinEngineEntry::AttachRes,
                        {address(skin.empty() ? nullptr : skin.data()), skin.size(), address(kEmptyText), 0, 0, 0});
}

SkinEngineFailure enableSkinAero() {
  ensureSkinEngineFile();
  return callSkinEngine(SkinEngineEntry::SetAero, {kAeroOn});
}

}  // namespace moxilo
