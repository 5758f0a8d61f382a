#include "app/fatal_error_win.h"

#include <windows.h>

#include <array>

#include "app/fatal_error.h"
#include "app/window_registry_win.h"
#include "base/code_page_win.h"
#include "base/error_caption.h"

namespace moxilo {

void fatalRuntimeError(int code, std::string_view message) {
  // Built in fixed storage: the error may be that memory ran out.
  const FixedText text = fatalErrorText(code, message);
  std::array<wchar_t, FixedText::kCapacity + 1> wide;
  wideFromGbk(text.view(), wide);
  MessageBoxW(nullptr, wide.data(), windowsText(kWideErrorCaption), MB_ICONSTOP | MB_OK);
  uninitialiseOle();
  // At once, without the program's own clean-up.
  ExitProcess(0xFFFFFFFF);
}

}  // namespace moxilo
