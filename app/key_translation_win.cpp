/*
 * Runs on key messages before they are translated. preTranslateKey finds the open window record
 * through the root window and reads the message into a platform-free KeyPress. It then asks
 * decideKey what the window does, and carries the action out: focus, click, close, paste, copy or
 * zoom. Returning true means the message has been handled and must not be translated or
 * dispatched; false leaves it to normal processing. The record supplies the design, the built
 * controls and their visibility and enabled state.
 */
#include "app/key_translation_win.h"

#include "app/commands_win.h"
#include "app/keyboard_rules.h"
#include "app/open_window_record_win.h"
#include "app/window_registry_win.h"
#include "ui/picture_box_win.h"

namespace moxilo {
namespace {

// The high bit of GetKeyState is the key's state as of the message being processed, not the live
// keyboard.
bool isDown(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

char characterOfKey(WPARAM key) {
  // Virtual-key codes of letters and top-row digits equal their uppercase ASCII characters, so
  // they are taken as they stand.
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return static_cast<char>(key);
  // Keypad digits become the same characters, so Ctrl with keypad 0 resets the zoom too.
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return static_cast<char>('0' + (key - VK_NUMPAD0));
  return 0;
}

// The keys the rules tell apart by their virtual-key code; any other is a
// character or nothing.
struct NamedKey {
  WPARAM virtualKey;
  KeyPress::Key key;
};
// VK_OEM_PLUS and VK_ADD both become Plus, and the two minus keys both become Minus.
constexpr NamedKey kNamedKeys[] = {
    {VK_TAB, KeyPress::Key::Tab},
    {VK_ESCAPE, KeyPress::Key::Escape},
    {VK_RETURN, KeyPress::Key::Enter},
    {VK_INSERT, KeyPress::Key::Insert},
    {VK_OEM_PLUS, KeyPress::Key::Plus},
    {VK_ADD, KeyPress::Key::Plus},
    {VK_OEM_MINUS, KeyPress::Key::Minus},
    {VK_SUBTRACT, KeyPress::Key::Minus},
    {VK_LEFT, KeyPress::Key::Left},
    {VK_RIGHT, KeyPress::Key::Right},
    {VK_UP, KeyPress::Key::Up},
    {VK_DOWN, KeyPress::Key::Down},
};

bool readKey(const MSG& message, KeyPress& press) {
  // Bit 29 of a system key message: Alt was held.
  const bool altContext = (message.lParam & (1 << 29)) != 0;
  press.shift = isDown(VK_SHIFT);
  press.ctrl = isDown(VK_CONTROL);
  // WM_SYSCHAR carries a character, not a virtual key, so an Alt mnemonic arrives here with its
  // case kept; mnemonicTarget compares without case.
  if (message.message == WM_SYSCHAR) {
    const WPARAM c = message.wParam;
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) return false;
    press.key = KeyPress::Key::Character;
    press.character = static_cast<char>(c);
    press.alt = altContext;
    return true;
  }
  // For key-down messages, Alt counts if the system flag says so or if the Alt key is down now.
  press.alt = (message.message == WM_SYSKEYDOWN && altContext) || isDown(VK_MENU);
  for (const NamedKey& named : kNamedKeys) {
    if (named.virtualKey == message.wParam) {
      press.key = named.key;
      return true;
    }
  }
  press.character = characterOfKey(message.wParam);
  // A key that is neither named nor a letter or digit is Other, and readKey then returns false, so
  // the message passes on untouched.
  press.key = press.character != 0 ? KeyPress::Key::Character : KeyPress::Key::Other;
  return press.key != KeyPress::Key::Other;
}

}  // namespace

bool preTranslateKey(MSG& message) {
  // Key-up and WM_CHAR messages always pass on.
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN && message.message != WM_SYSCHAR) {
    return false;
  }
  if (message.hwnd == nullptr || !IsWindowEnabled(message.hwnd)) return false;
  // A key message goes to the focused control's window; the registry knows the top-level window
  // that holds it.
  HWND top = GetAncestor(message.hwnd, GA_ROOT);
  OpenWindowRecord* record = findOpenWindow(top);
  if (record == nullptr) return false;
  KeyPress press;
  if (!readKey(message, press)) return false;

  const auto available = [record](int id) { return record->available(id); };
  // idOf gives the focused control's id, and decideKey treats 0 as the window itself.
  const KeyAction action = decideKey(record->design, press, record->controls.idOf(message.hwnd), available);
  switch (action.kind) {
    case KeyAction::Kind::PassOn:
      return false;
    case KeyAction::Kind::Swallow:
      return true;
    case KeyAction::Kind::MoveFocus:
      SetFocus(record->controls.window(action.control));
      return true;
    case KeyAction::Kind::Click: {
      // Keeps the message as it arrived. After the command runs, IsWindow checks that its target
      // still exists before it is dispatched.
      const MSG original = message;
      raiseEvent(*record, action.control, Event::Clicked);
      // The system still sees the key itself (not translated, so no character
      // follows): otherwise releasing Alt would open the system menu.
      if (original.message == WM_SYSKEYDOWN && IsWindow(original.hwnd)) DispatchMessageW(&original);
      return true;
    }
    case KeyAction::Kind::Close:
      // Closing by WM_SYSCOMMAND follows the same path as the close box.
      SendMessageW(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      return true;
    case KeyAction::Kind::Paste:
      raiseEvent(*record, kWindowItself, Event::Pasted);
      return true;
    case KeyAction::Kind::Copy:
      raiseEvent(*record, kWindowItself, Event::Copied);
      return true;
    case KeyAction::Kind::Zoom:
      // PictureBox::from yields null for any other window; the key is then used up with no effect.
      if (PictureBox* box = PictureBox::from(record->controls.window(action.control))) {
        box->zoomKey(action.zoomKey, action.shift);
      }
      return true;
  }
  return false;
}

}  // namespace moxilo
