#pragma once
// The fonts the program's Chinese texts are shown in, the same on every system
// language. On code page 936 they are what the system gives (the stock GUI
// font, a design face of the default character set); elsewhere the stock font
// and the default character set would pick a face without Chinese, so the
// faces are asked for explicitly with the GB2312 character set.
#include <windows.h>

namespace moxilo {

// The font of every window and control whose design gives none: the stock GUI
// font on code page 936, elsewhere the face it is there (宋体, 9 points). Kept
// for the whole run; never to be deleted by the caller.
HFONT defaultGuiFont();

// The character set a design font is asked for with.
BYTE designFontCharset();

}  // namespace moxilo
