#pragma once
// Deployment of the skin engine library next to the program file, or in the
// user's own folder when the program's folder cannot hold it.
#include <string>

namespace moxilo {

// Writes the embedded engine library to RunDirectory + "\SkinH_EL.dll", hidden,
// unless an entry of that name (any file or a directory) is already there. The
// file appears whole or not at all, so that programs started at once each find
// either nothing or the whole library.
// When it can neither be found there nor written there whole, the same bytes
// go to perUserSkinEngineFolder under the local application data folder (kept
// when they are already there). Reports nothing; a library that cannot be
// placed at all is left to the engine load.
void ensureSkinEngineFile();

// The library file the last ensureSkinEngineFile chose: the one next to the
// program, or the user's copy. Next to the program before the first call.
std::wstring deployedSkinEngineFile();

}  // namespace moxilo
