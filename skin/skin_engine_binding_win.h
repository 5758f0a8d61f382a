#pragma once
// The two entries of the skin engine library, each bound at its first call and
// kept for the rest of the run.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace moxilo {

enum class SkinEngineEntry { AttachRes, SetAero };

// What went wrong in a call into the engine; the caller decides what it means.
struct [[nodiscard]] SkinEngineFailure {
  enum class Kind {
    None,
    Unbound,          // the library cannot be loaded or lacks the entry
    UnbalancedStack,  // the entry did not remove exactly its own arguments
  };
  Kind kind = Kind::None;
  const char* entryName = "";  // the entry called
};

// Start-up: remembers where the engine library lives and registers its two
// entries for binding at their first call. Loads nothing.
void registerSkinEngineEntries(const std::wstring& runDirectory);

// The RunDirectory given at registration.
const std::wstring& skinEngineRunDirectory();

// Calls the entry with its arguments (at most six), binding it first when this
// is its first call. A library or entry that cannot be found is not called,
// and the library is released again.
SkinEngineFailure callSkinEngine(SkinEngineEntry entry, std::initializer_list<std::uintptr_t> args);

}  // namespace moxilo
