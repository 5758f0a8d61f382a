#include "skin/skin_engine_binding_win.h"

#include <windows.h>

#include <array>
#include <string>

#include "base/scoped_handle_win.h"
#include "skin/skin_deployment_win.h"
#include "skin/skin_engine_location.h"
#include "skin/stdcall_call.h"

namespace moxilo {
namespace {

struct EntryBinding {
  const char* name;
  EntryAddress address;  // null until the first call
};

struct SkinEngineBindings {
  std::wstring runDirectory;
  std::array<EntryBinding, 2> entries{{{"SkinH_AttachRes", nullptr}, {"SkinH_SetAero", nullptr}}};
};

SkinEngineBindings& bindings() {
  static SkinEngineBindings state;
  return state;
}

// The file that ensureSkinEngineFile chose first (next to the program, or the
// user's copy), else whatever the library search finds under the bare name: the
// program's folder and the system folders, as the start-up restricted it.
HMODULE loadSkinEngine() {
  if (HMODULE module = LoadLibraryW(deployedSkinEngineFile().c_str())) {
    return module;
  }
  return LoadLibraryW(kSkinEngineWideFileName);
}

// The entry's address, binding it on its first call; null when it cannot be.
EntryAddress bind(EntryBinding& entry) {
  if (entry.address) return entry.address;
  ScopedLibrary module(loadSkinEngine());
  if (!module) return nullptr;
  FARPROC address = GetProcAddress(module.get(), entry.name);
  if (!address) return nullptr;
  // The library stays loaded for the rest of the run.
  module.release();
  entry.address = reinterpret_cast<EntryAddress>(address);
  return entry.address;
}

}  // namespace

void registerSkinEngineEntries(const std::wstring& runDirectory) {
  bindings() = SkinEngineBindings{runDirectory};
}

const std::wstring& skinEngineRunDirectory() { return bindings().runDirectory; }

SkinEngineFailure callSkinEngine(SkinEngineEntry entry, std::initializer_list<std::uintptr_t> args) {
  EntryBinding& binding = bindings().entries[static_cast<std::size_t>(entry)];
  const EntryAddress address = bind(binding);
  if (!address) return {SkinEngineFailure::Kind::Unbound, binding.name};
  if (!callEntryBalanced(address, args.begin(), args.size())) {
    return {SkinEngineFailure::Kind::UnbalancedStack, binding.name};
  }
  return {SkinEngineFailure::Kind::None, binding.name};
}

}  // namespace moxilo
