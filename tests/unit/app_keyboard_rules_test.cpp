/*
 * Drives the keyboard rules, which turn a KeyPress, the focused control id and an availability
 * callback into a KeyAction, against the main window and About window designs. Availability builds
 * the callback from a set of ids that count as off, and key and altChar build presses. The cases
 * cover tab order and wrapping, mnemonics taken from "&" in control texts, Esc and Enter, paste,
 * copy and Ctrl zoom keys. Each case names its window, because the outcome of a key depends on
 * what that design binds.
 */
#include "app/keyboard_rules.h"

#include <gtest/gtest.h>

#include <set>

#include "app/control_ids.h"

namespace moxilo {
namespace {

using namespace main_window;

// A default-made Availability has an empty set, so every control counts as available. The lambda
// captures this, so the ControlAvailable it returns must not outlive the object; each test keeps
// the Availability as a local for the whole call.
struct Availability {
  std::set<int> unavailable;
  ControlAvailable test() const {
    return [this](int id) { return unavailable.count(id) == 0; };
  }
};

// Field order is key, character, shift, ctrl, alt; altChar and the brace-built presses below rely
// on it. The character is 0 here because named keys carry none.
KeyPress key(KeyPress::Key k, bool shift = false, bool ctrl = false, bool alt = false) {
  return {k, 0, shift, ctrl, alt};
}

KeyPress altChar(char c, bool shift = false, bool ctrl = false) {
  return {KeyPress::Key::Character, c, shift, ctrl, true};
}

TEST(KeyboardRules, MainWindowTabOrderIsButton1ToButton7) {
  // Tab order follows the creation order Button1 to Button7. The About window has one stop, its
  // edit box.
  EXPECT_EQ(tabOrder(mainWindowDesign()),
            (std::vector<int>{open, save, nudgeRight, nudgeLeft, nudgeUp, nudgeDown, contact}));
  EXPECT_EQ(tabOrder(aboutWindowDesign()), std::vector<int>{about_window::text});
}

TEST(KeyboardRules, TabAndShiftTabWrapAndSkipUnavailable) {
  const WindowDesign& design = mainWindowDesign();
  Availability all;
  Availability some{{save, contact}};
  struct Case {
    const Availability* availability;
    int from;
    bool forward;
    int want;
  };
  // From 0 (nothing focused), forward goes to the first stop and back goes to the last. From
  // pictureBox, which is not in the order, forward goes to open. With save and contact off, open
  // forward skips save and lands on nudgeRight, and nudgeDown forward skips contact and wraps to
  // open.
  const Case cases[] = {
      {&all, open, true, save},  {&all, contact, true, open},
      {&all, open, false, contact}, {&all, nudgeRight, false, save},
      {&all, 0, true, open},         {&all, 0, false, contact},
      {&all, pictureBox, true, open},  // from a control outside the order
      {&some, open, true, nudgeRight}, {&some, nudgeDown, true, open},
      {&some, open, false, nudgeDown},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nextTabStop(design, c.from, c.forward, c.availability->test()), c.want)
        << "from " << c.from << (c.forward ? " forward" : " back");
  }
  // With every stop unavailable, the result is 0, not the control the search started from.
  Availability none{{open, save, nudgeRight, nudgeLeft, nudgeUp, nudgeDown, contact}};
  EXPECT_EQ(nextTabStop(design, open, true, none.test()), 0);
}

TEST(KeyboardRules, MnemonicOfText) {
  // "&&" is a literal ampersand and is skipped, so "a&&b&c" gives 'c'. A trailing "&", or a text
  // without a single "&", gives 0.
  EXPECT_EQ(mnemonicOf("打开(&D)"), 'D');
  EXPECT_EQ(mnemonicOf("a&&b&c"), 'c');
  EXPECT_EQ(mnemonicOf("&&"), 0);
  EXPECT_EQ(mnemonicOf("end&"), 0);
  EXPECT_EQ(mnemonicOf("右边点"), 0);
}

TEST(KeyboardRules, AltLetterClicksTheButtonInEitherCase) {
  const WindowDesign& design = mainWindowDesign();
  Availability all;
  struct Case {
    KeyPress press;
    KeyAction::Kind kind;
    int control;
  };
  // Matching ignores case, so 'D' and 'd' both click open, and 'v' clicks save. Alt must be held
  // with neither Shift nor Ctrl. Letters that no control owns, digits, and presses without Alt all
  // pass on with control 0.
  const Case cases[] = {
      {altChar('D'), KeyAction::Kind::Click, open},
      {altChar('d'), KeyAction::Kind::Click, open},
      {altChar('v'), KeyAction::Kind::Click, save},
      {altChar('D', true), KeyAction::Kind::PassOn, 0},        // Shift held
      {altChar('D', false, true), KeyAction::Kind::PassOn, 0}, // Ctrl held
      {altChar('x'), KeyAction::Kind::PassOn, 0},
      {altChar('1'), KeyAction::Kind::PassOn, 0},
      {{KeyPress::Key::Character, 'd'}, KeyAction::Kind::PassOn, 0},  // no Alt
  };
  for (const Case& c : cases) {
    // The focus is nudgeUp, so a mnemonic clicks its own button wherever the focus is.
    const KeyAction action = decideKey(design, c.press, nudgeUp, all.test());
    EXPECT_EQ(action.kind, c.kind) << "char " << c.press.character;
    EXPECT_EQ(action.control, c.control) << "char " << c.press.character;
  }
  Availability noOpen{{open}};
  // When the owner of the mnemonic is unavailable, the key passes on and no other control is
  // clicked.
  EXPECT_EQ(decideKey(design, altChar('d'), 0, noOpen.test()).kind, KeyAction::Kind::PassOn);
}

TEST(KeyboardRules, EscClosesAndEnterDoesNothingInMainWindow) {
  const WindowDesign& design = mainWindowDesign();
  Availability all;
  const auto kindOf = [&](KeyPress press) { return decideKey(design, press, open, all.test()).kind; };
  EXPECT_EQ(kindOf(key(KeyPress::Key::Escape)), KeyAction::Kind::Close);
  EXPECT_EQ(kindOf(key(KeyPress::Key::Escape, true)), KeyAction::Kind::PassOn);
  EXPECT_EQ(kindOf(key(KeyPress::Key::Escape, false, true)), KeyAction::Kind::PassOn);
  EXPECT_EQ(kindOf(key(KeyPress::Key::Enter)), KeyAction::Kind::Swallow);
  EXPECT_EQ(kindOf(key(KeyPress::Key::Other)), KeyAction::Kind::PassOn);
  const KeyAction tab = decideKey(design, key(KeyPress::Key::Tab), open, all.test());
  EXPECT_EQ(tab.kind, KeyAction::Kind::MoveFocus);
  EXPECT_EQ(tab.control, save);
  const KeyAction back = decideKey(design, key(KeyPress::Key::Tab, true), open, all.test());
  EXPECT_EQ(back.control, contact);
}

TEST(KeyboardRules, AboutEditBoxKeepsEnterAndTheFocusOnTab) {
  const WindowDesign& design = aboutWindowDesign();
  Availability all;
  EXPECT_EQ(decideKey(design, key(KeyPress::Key::Enter), 1, all.test()).kind, KeyAction::Kind::PassOn);
  EXPECT_EQ(decideKey(design, key(KeyPress::Key::Escape), 1, all.test()).kind, KeyAction::Kind::Close);
  // The edit box is the only stop, so Tab wraps back to it: MoveFocus to control 1.
  const KeyAction tab = decideKey(design, key(KeyPress::Key::Tab), 1, all.test());
  EXPECT_EQ(tab.kind, KeyAction::Kind::MoveFocus);
  EXPECT_EQ(tab.control, 1);
  EXPECT_EQ(decideKey(design, altChar('a'), 1, all.test()).kind, KeyAction::Kind::PassOn);
}

TEST(KeyboardRules, CtrlVAndShiftInsertPasteOnlyWhereTheWindowBindsPasted) {
  using Kind = KeyAction::Kind;
  Availability all;
  struct Case {
    const char* name;
    const WindowDesign& design;
    KeyPress press;
    int focused;
    Kind want;
  };
  // Paste comes from exactly Ctrl+V or Shift+Insert in the main window, including with focus 0,
  // and any extra modifier makes the key pass on. In the About window the same keys pass on, so
  // the edit box handles its own paste; that window binds no paste even for itself.
  const Case cases[] = {
      {"Ctrl+V on a button", mainWindowDesign(), {KeyPress::Key::Character, 'V', false, true, false}, open, Kind::Paste},
      {"Ctrl+V on the window itself", mainWindowDesign(), {KeyPress::Key::Character, 'V', false, true, false}, 0,
       Kind::Paste},
      {"Shift+Insert", mainWindowDesign(), key(KeyPress::Key::Insert, true), save, Kind::Paste},
      {"Insert alone", mainWindowDesign(), key(KeyPress::Key::Insert), save, Kind::PassOn},
      {"Ctrl+Insert (copy)", mainWindowDesign(), key(KeyPress::Key::Insert, false, true), save, Kind::PassOn},
      {"Ctrl+Shift+V", mainWindowDesign(), {KeyPress::Key::Character, 'V', true, true, false}, open, Kind::PassOn},
      {"Ctrl+Alt+V", mainWindowDesign(), {KeyPress::Key::Character, 'V', false, true, true}, open, Kind::PassOn},
      {"Ctrl+D is no mnemonic", mainWindowDesign(), {KeyPress::Key::Character, 'D', false, true, false}, open,
       Kind::PassOn},
      {"Alt+V still saves", mainWindowDesign(), altChar('v'), open, Kind::Click},
      {"Ctrl+V in the About edit box pastes text there", aboutWindowDesign(),
       {KeyPress::Key::Character, 'V', false, true, false}, about_window::text, Kind::PassOn},
      {"Shift+Insert in the About edit box", aboutWindowDesign(), key(KeyPress::Key::Insert, true),
       about_window::text, Kind::PassOn},
      {"Ctrl+V on the About window itself, which binds no paste", aboutWindowDesign(),
       {KeyPress::Key::Character, 'V', false, true, false}, 0, Kind::PassOn},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decideKey(c.design, c.press, c.focused, all.test()).kind, c.want) << c.name;
  }
}

}  // namespace
}  // namespace moxilo

namespace moxilo {
namespace {

TEST(KeyboardRules, CtrlCCopiesOnlyWhereTheWindowBindsCopied) {
  using Kind = KeyAction::Kind;
  Availability all;
  const KeyPress ctrlC{KeyPress::Key::Character, 'C', false, true, false};
  const struct {
    const char* name;
    const WindowDesign& design;
    KeyPress press;
    int focused;
    Kind want;
  } cases[] = {
      {"Ctrl+C on a button", mainWindowDesign(), ctrlC, open, Kind::Copy},
      {"Ctrl+C on the window itself", mainWindowDesign(), ctrlC, 0, Kind::Copy},
      {"Ctrl+Shift+C", mainWindowDesign(), {KeyPress::Key::Character, 'C', true, true, false}, open, Kind::PassOn},
      {"Alt+C is no mnemonic of the main window", mainWindowDesign(), altChar('c'), open, Kind::PassOn},
      {"Ctrl+C in the About edit box copies its text", aboutWindowDesign(), ctrlC, about_window::text,
       Kind::PassOn},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decideKey(c.design, c.press, c.focused, all.test()).kind, c.want) << c.name;
  }
}

TEST(KeyboardRules, CtrlKeysZoomThePictureAndPlainKeysKeepTheirMeaning) {
  using Key = KeyPress::Key;
  using Kind = KeyAction::Kind;
  Availability all;
  const struct {
    const char* name;
    KeyPress press;
    Kind want;
    ZoomKey zoomKey;
    bool shift;
  } cases[] = {
      {"Ctrl+=", key(Key::Plus, false, true), Kind::Zoom, ZoomKey::ZoomIn, false},
      {"Ctrl+-", key(Key::Minus, false, true), Kind::Zoom, ZoomKey::ZoomOut, false},
      {"Ctrl+Left", key(Key::Left, false, true), Kind::Zoom, ZoomKey::PanLeft, false},
      {"Ctrl+Right", key(Key::Right, false, true), Kind::Zoom, ZoomKey::PanRight, false},
      {"Ctrl+Up", key(Key::Up, false, true), Kind::Zoom, ZoomKey::PanUp, false},
      {"Ctrl+Shift+Down", key(Key::Down, true, true), Kind::Zoom, ZoomKey::PanDown, true},
      {"Ctrl+0", {Key::Character, '0', false, true, false}, Kind::Zoom, ZoomKey::Reset, false},
      {"Left alone", key(Key::Left), Kind::PassOn, ZoomKey::Reset, false},
      {"Shift+Up", key(Key::Up, true), Kind::PassOn, ZoomKey::Reset, false},
      {"= alone", key(Key::Plus), Kind::PassOn, ZoomKey::Reset, false},
      {"0 alone", {Key::Character, '0', false, false, false}, Kind::PassOn, ZoomKey::Reset, false},
      {"Ctrl+Alt+Left", key(Key::Left, false, true, true), Kind::PassOn, ZoomKey::Reset, false},
      {"Ctrl+1", {Key::Character, '1', false, true, false}, Kind::PassOn, ZoomKey::Reset, false},
      {"Ctrl+Tab", key(Key::Tab, false, true), Kind::PassOn, ZoomKey::Reset, false},
  };
  for (const auto& c : cases) {
    const KeyAction action = decideKey(mainWindowDesign(), c.press, nudgeLeft, all.test());
    EXPECT_EQ(action.kind, c.want) << c.name;
    // The zoomKey and shift columns are compared only for rows that expect Zoom.
    if (c.want != Kind::Zoom) continue;
    // The focus is nudgeLeft, yet every zoom action targets pictureBox.
    EXPECT_EQ(action.control, pictureBox) << c.name;
    EXPECT_EQ(action.zoomKey, c.zoomKey) << c.name;
    EXPECT_EQ(action.shift, c.shift) << c.name;
  }
  EXPECT_EQ(decideKey(aboutWindowDesign(), key(Key::Left, false, true), about_window::text, all.test()).kind,
            Kind::PassOn)
      << "a window without a picture box zooms nothing";
}

}  // namespace
}  // namespace moxilo
