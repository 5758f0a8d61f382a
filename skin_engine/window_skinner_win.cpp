#include "skin_engine/window_skinner_win.h"

#include <mutex>
#include <set>
#include <vector>

#include "skin_engine/aero_shadow_win.h"

namespace moxilo::skin_engine {
namespace {

// A skinned top-level window is repainted on its own thread, which may not be the
// caller's (the Aero switch can come from any thread). A thread that does not
// answer (hung, or busy in a long task) holds up the caller no longer than this
// for each of its windows.
constexpr UINT kRefreshWaitLimitMs = 2000;

std::mutex skinnedWindowsMutex;
std::set<HWND> skinnedWindows;

// Top-level windows that never get a non-client skin even with a caption style: the
// shadow, menus (#32768), tooltips, combo box lists and input method windows.
const wchar_t* const kForeignTopLevelClasses[] = {kShadowClassName, L"#32768", L"tooltips_class32", L"ComboLBox",
                                                   L"IME"};

BOOL CALLBACK skinChild(HWND window, LPARAM threadId) {
  if (GetWindowThreadProcessId(window, nullptr) == static_cast<DWORD>(threadId)) {
    skinWindow(window, GetWindowLongPtrW(window, GWL_STYLE));
  }
  return TRUE;
}

BOOL CALLBACK skinTopLevel(HWND window, LPARAM threadId) {
  skinWindow(window, GetWindowLongPtrW(window, GWL_STYLE));
  EnumChildWindows(window, skinChild, threadId);
  return TRUE;
}

}  // namespace

WindowClassName::WindowClassName(HWND window) {
  if (!GetClassNameW(window, text_, kMaxChars + 1)) text_[0] = L'\0';
}

bool WindowClassName::is(const wchar_t* name) const {
  return CompareStringOrdinal(text_, -1, name, -1, TRUE) == CSTR_EQUAL;
}

void skinWindow(HWND window, LONG_PTR style) {
  const WindowClassName name(window);
  if (!name.known()) return;
  if (style & WS_CHILD) {
    // Only the standard Button: a control of a class we don't know draws itself.
    if (name.is(L"Button")) attachButtonSkin(window);
    return;
  }
  if ((style & WS_CAPTION) != WS_CAPTION) return;
  for (const wchar_t* foreign : kForeignTopLevelClasses) {
    if (name.is(foreign)) return;
  }
  attachNonClientSkin(window);
}

void skinThreadWindows() {
  const DWORD thread = GetCurrentThreadId();
  EnumThreadWindows(thread, skinTopLevel, static_cast<LPARAM>(thread));
}

void refreshSkinnedWindows() {
  std::vector<HWND> snapshot;
  {
    std::lock_guard lock(skinnedWindowsMutex);
    snapshot.assign(skinnedWindows.begin(), skinnedWindows.end());
  }
  for (HWND window : snapshot) {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, refreshMessage(), 0, 0, SMTO_NORMAL, kRefreshWaitLimitMs, &ignored);
  }
}

void rememberSkinnedWindow(HWND window) {
  std::lock_guard lock(skinnedWindowsMutex);
  skinnedWindows.insert(window);
}

void forgetSkinnedWindow(HWND window) {
  std::lock_guard lock(skinnedWindowsMutex);
  skinnedWindows.erase(window);
}

std::wstring windowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

UINT refreshMessage() {
  static const UINT message = RegisterWindowMessageW(L"MoxiloSkinRefresh");
  return message;
}

}  // namespace moxilo::skin_engine
