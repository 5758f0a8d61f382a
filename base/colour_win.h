#pragma once
// The system's COLORREF (0x00BBGGRR) to and from Rgb.
#include <windows.h>

#include "base/rgb.h"

namespace moxilo {

inline COLORREF colourRefOf(Rgb rgb) { return RGB(rgb.red, rgb.green, rgb.blue); }
inline Rgb rgbOfColourRef(COLORREF colour) { return Rgb{GetRValue(colour), GetGValue(colour), GetBValue(colour)}; }

}  // namespace moxilo
