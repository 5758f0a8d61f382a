#pragma once
// Which windows the engine takes over, and how: top-level windows with a
// caption get the non-client skin, standard Buttons the button skin; every other
// window is left alone.
#include <windows.h>

#include <string>

namespace moxilo::skin_engine {

// Subclasses `window` if it is of a kind the engine skins (at most once).
// `style` is the window's style, given by the caller because at creation time
// the CREATESTRUCT holds the authoritative value.
void skinWindow(HWND window, LONG_PTR style);

// Skins every window of the calling thread, children included.
void skinThreadWindows();

// Non-client skin (non_client_skin_win.cpp) and button skin (button_skin_win.cpp).
void attachNonClientSkin(HWND window);
void attachButtonSkin(HWND window);

// Repaints every skinned top-level window with the current skin and Aero
// setting, on the window's own thread.
void refreshSkinnedWindows();

// The registry of skinned top-level windows.
void rememberSkinnedWindow(HWND window);
void forgetSkinnedWindow(HWND window);

// A window's class name, read once and compared without regard to case, as the
// system compares class names.
class WindowClassName {
 public:
  explicit WindowClassName(HWND window);
  // False when the name could not be read.
  bool known() const { return text_[0] != L'\0'; }
  bool is(const wchar_t* name) const;

 private:
  // The longest class name the system registers.
  static constexpr int kMaxChars = 256;
  wchar_t text_[kMaxChars + 1] = {};
};

// The window's text (a top-level window's title, a button's caption), in Unicode.
std::wstring windowText(HWND window);

// Sent to a skinned top-level window to make it repaint itself on its own thread.
UINT refreshMessage();

}  // namespace moxilo::skin_engine
