#pragma once
// Where the skin engine library lives: next to the program file, or, when the
// program's folder cannot hold it, in a folder of the user's own.
#include <string>
#include <string_view>

#include "base/byte_buffer.h"

namespace moxilo {

inline constexpr char kSkinEngineFileName[] = "SkinH_EL.dll";
inline constexpr wchar_t kSkinEngineWideFileName[] = L"SkinH_EL.dll";

// RunDirectory followed by "\SkinH_EL.dll": a plain concatenation, so a drive
// root "C:" gives "C:\SkinH_EL.dll".
std::wstring skinEngineFilePath(std::wstring_view runDirectory);

// The user's folder for an engine image: localAppData + "\Moxilo\engine-"
// and 16 hex digits of a 64-bit FNV-1a hash of the image. Two different
// images get two folders, so a program never loads another build's engine.
std::wstring perUserSkinEngineFolder(std::wstring_view localAppData, ByteSpan image);

}  // namespace moxilo
