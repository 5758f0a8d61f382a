#pragma once
// The one binding of the engine's skins to the windows they skin. A skin object
// is made when its window is subclassed and destroyed with the window
// (WM_NCDESTROY). Its onMessage runs first, as a pre-filter, and says whether
// it handled the message; everything else falls through to the window's own
// procedure.
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <optional>
#include <utility>

namespace moxilo::skin_engine {

// What a skin's handler answers: the message's result, or nothing for "not
// handled, let the window's own procedure have it".
using Handled = std::optional<LRESULT>;
inline constexpr Handled kNotHandled = std::nullopt;

// Marks a window that the engine has subclassed, so it is subclassed once.
inline constexpr wchar_t kSkinnedProperty[] = L"MoxiloSkinned";

template <typename Skin>
LRESULT CALLBACK skinProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data) {
  auto* skin = reinterpret_cast<Skin*>(data);
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(window, skinProcedure<Skin>, id);
    RemovePropW(window, kSkinnedProperty);
    delete skin;
    return DefSubclassProc(window, message, wParam, lParam);
  }
  if (const Handled result = skin->onMessage(message, wParam, lParam)) return *result;
  return DefSubclassProc(window, message, wParam, lParam);
}

// Subclasses `window` with a new Skin(window, arguments...) unless the engine
// has already subclassed it. Returns whether the skin was attached now.
template <typename Skin, typename... Arguments>
bool subclassWithSkin(HWND window, Arguments&&... arguments) {
  if (GetPropW(window, kSkinnedProperty)) return false;
  auto skin = std::make_unique<Skin>(window, std::forward<Arguments>(arguments)...);
  if (!SetWindowSubclass(window, skinProcedure<Skin>, Skin::kSubclassId, reinterpret_cast<DWORD_PTR>(skin.get()))) {
    return false;
  }
  SetPropW(window, kSkinnedProperty, skin.release());
  return true;
}

}  // namespace moxilo::skin_engine
