#pragma once
// The lead-byte test of the system's ANSI code page, for the text the program
// hands to the ANSI calls.
#include <windows.h>

#include "base/double_byte.h"

namespace moxilo {

inline bool isAnsiLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; }

}  // namespace moxilo
