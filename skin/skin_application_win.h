#pragma once
// The program's side of skinning: the two operations that the windows' created
// events run. Each reports what went wrong in the engine call (see
// skin/skin_engine_binding_win.h); the caller decides what follows.
#include "skin/skin_engine_binding_win.h"

namespace moxilo {

// Writes the engine library next to the program when it is missing, then hands
// built-in skin `skinNumber` to the engine (a number outside 1..33 hands none).
SkinEngineFailure applySkin(int skinNumber);

// Writes the engine library when it is missing, then switches on its Aero look.
SkinEngineFailure enableSkinAero();

}  // namespace moxilo
