/*
 * Checks the main and about window design tables against what the program needs from them. Each
 * text's UTF-16 copy must equal its GBK text after conversion by iconv. Both tables must pass
 * designIsValid. The main_window and about_window ids must name controls of the expected kind,
 * text, container and font. Event bindings must yield the listed commands. Last, designIsValid is
 * given small two-control tables that each keep or break one rule.
 */
#include "app/window_design.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <set>
#include <string>

#include "app/author.h"
#include "app/control_ids.h"

namespace moxilo {
namespace {

// GBK text in UTF-16, by the C library's own conversion tables.
std::u16string utf16FromGbk(const std::string& gbk) {
  // iconv_open signals failure with (iconv_t)-1; a marker text is returned so the comparisons
  // below report a mismatch instead of the test stopping.
  const iconv_t convert = iconv_open("UTF-16LE", "GBK");
  if (convert == reinterpret_cast<iconv_t>(-1)) return u"(no GBK conversion)";
  // iconv takes a non-const input pointer and moves it forward, so the design text is copied
  // first.
  std::string in = gbk;
  // A GBK character takes one or two bytes and becomes one UTF-16 unit, so in.size() units are
  // enough; the extra unit leaves room even for an empty input.
  std::u16string out(in.size() + 1, u'\0');
  char* from = in.data();
  char* to = reinterpret_cast<char*>(out.data());
  // Both counts are in bytes, and iconv lowers them as it reads and writes.
  std::size_t left = in.size(), room = out.size() * sizeof(char16_t);
  // iconv returns (size_t)-1 on an invalid or cut-off sequence or on a full output buffer.
  const std::size_t done = iconv(convert, &from, &left, &to, &room);
  // Closed before either return, so the descriptor is released on success and on failure alike.
  iconv_close(convert);
  if (done == static_cast<std::size_t>(-1)) return u"(not GBK)";
  // `to` has moved past the last written byte, so the pointer difference in char16_t units trims
  // the unused tail; for "ab" it moved 4 bytes, leaving 2 units.
  out.resize((reinterpret_cast<char16_t*>(to) - out.data()));
  return out;
}

// Each text's UTF-16 twin, which the windows show, is its GBK text.
TEST(WindowDesigns, Utf16TextsAreTheGbkTexts) {
  // Pointers are used because a braced list cannot hold references.
  for (const WindowDesign* design : {&mainWindowDesign(), &aboutWindowDesign()}) {
    EXPECT_TRUE(utf16FromGbk(design->settings.title) == design->settings.wideTitle) << design->settings.title;
    for (const ControlDesign& control : design->controls) {
      EXPECT_TRUE(utf16FromGbk(control.text) == control.wideText) << "control " << control.id;
      // A font is optional, and its face is compared only when the control has one.
      if (control.font != nullptr) {
        EXPECT_TRUE(utf16FromGbk(control.font->face) == control.font->wideFace);
      }
    }
  }
}

TEST(WindowDesigns, BothDesignsAreValid) {
  EXPECT_TRUE(designIsValid(mainWindowDesign()));
  EXPECT_TRUE(designIsValid(aboutWindowDesign()));
}

// The commands and the end-to-end driver find controls by these ids: each
// names the control of its kind and text.
TEST(WindowDesigns, RoleIdsNameTheirDesignControls) {
  using namespace main_window;
  // textStart is only a prefix because some texts continue past it, such as the author values
  // appended to the labels and the rest of the filter list.
  const struct {
    int id;
    ControlKind kind;
    std::string textStart;
  } roles[] = {
      {userGroupLabel, ControlKind::Label, "  软件交流群:"},
      {downloadLabel, ControlKind::Label, "全部软件:"},
      {contact, ControlKind::Button, "联\r\n\r\n系"},
      {nudgeDown, ControlKind::Button, "下边点"},
      {nudgeUp, ControlKind::Button, "上边点"},
      {nudgeLeft, ControlKind::Button, "左边点"},
      {nudgeRight, ControlKind::Button, "右边点"},
      {badge, ControlKind::ImageButton, ""},
      {fileDialog, ControlKind::FileDialog, "jpg|"},
      {save, ControlKind::Button, "保存(&V)"},
      {open, ControlKind::Button, "打开(&D)"},
      {pictureBox, ControlKind::PictureBox, ""},
      {avatarArea, ControlKind::GroupBox, "头像区"},
  };
  const WindowDesign& design = mainWindowDesign();
  // Equal counts together with the unique ids checked below mean the roles cover every control of
  // the main design exactly once.
  ASSERT_EQ(design.controls.size(), std::size(roles));
  std::set<int> seen;
  for (const auto& role : roles) {
    ASSERT_TRUE(design.hasControl(role.id)) << "id " << role.id;
    const ControlDesign& control = design.control(role.id);
    EXPECT_EQ(control.kind, role.kind) << "id " << role.id;
    // When the text is shorter than the prefix, substr returns the whole text, which then differs;
    // an empty prefix matches any text.
    EXPECT_EQ(std::string(control.text).substr(0, role.textStart.size()), role.textStart) << "id " << role.id;
    EXPECT_TRUE(seen.insert(role.id).second) << "duplicate id " << role.id;
  }
  // The about window has a single control, its edit box.
  ASSERT_EQ(aboutWindowDesign().controls.size(), 1u);
  EXPECT_EQ(aboutWindowDesign().control(about_window::text).kind, ControlKind::EditBox);
}

// The open dialog offers the design's three kinds first, jpg chosen, then
// PNG, WebP and every kind the program reads at once.
TEST(WindowDesigns, OpenDialogFilter) {
  // The '|' separators are what buildFilterList turns into the NUL-separated list for the system
  // dialog.
  EXPECT_EQ(std::string(mainWindowDesign().control(main_window::fileDialog).text),
            "jpg|*.jpg|gif|*.gif|bmp|*.bmp|png|*.png|webp|*.webp|"
            "所有图片|*.jpg;*.jpeg;*.jpe;*.png;*.webp;*.gif;*.bmp;*.dib;*.ico;*.cur;*.pcx");
}

// Nesting is two deep: badge sits in pictureBox, which sits in avatarArea. Every other control has
// the window itself as its container.
TEST(WindowDesigns, ContainersOfTheAvatarArea) {
  using namespace main_window;
  const WindowDesign& design = mainWindowDesign();
  EXPECT_EQ(design.control(badge).parent, pictureBox);
  EXPECT_EQ(design.control(pictureBox).parent, avatarArea);
  for (int id : {userGroupLabel, downloadLabel, contact, nudgeDown, nudgeUp, nudgeLeft, nudgeRight, fileDialog,
                 save, open, avatarArea}) {
    EXPECT_EQ(design.control(id).parent, kWindowItself) << "id " << id;
  }
}

TEST(WindowDesigns, OnlyTheContactButtonHasAFontOfItsOwn) {
  const WindowDesign& design = mainWindowDesign();
  // Walks ids upward from 1 and stops at the first id without a control, so it covers only the ids
  // that run on without a gap from 1.
  for (int id = 1; design.hasControl(id); ++id) {
    if (id == main_window::contact) continue;
    EXPECT_EQ(design.control(id).font, nullptr) << "control " << id;
  }
  const FontDesign* font = design.control(main_window::contact).font;
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(std::string(font->face), "宋体");
  EXPECT_EQ(font->height, -20);
  EXPECT_EQ(font->weight, 700);
}

TEST(WindowDesigns, TextsCarryTheAuthorValues) {
  const WindowDesign& main = mainWindowDesign();
  // The texts are built from the constants in author.h, so changing a constant changes the window
  // texts.
  EXPECT_EQ(std::string(main.settings.title), std::string("Moxilo     by：Tavren QQ:") + kAuthorContactNumber);
  EXPECT_EQ(std::string(main.control(main_window::userGroupLabel).text),
            std::string("  软件交流群:") + kAuthorUserGroupNumber);
  EXPECT_EQ(std::string(main.control(main_window::downloadLabel).text),
            std::string("全部软件:") + kAuthorDownloadLink);
  const std::string about = aboutWindowDesign().control(about_window::text).text;
  EXPECT_EQ(about, std::string("关于作者：\r\n\r\n          作者：Tavren\r\n\r\n          ＱＱ：") +
                       kAuthorContactNumber + "\r\n  \r\n          ＱＱ群：" + kAuthorUserGroupNumber +
                       "\r\n\r\n    全部软件下载地址:" + kAuthorDownloadLink + "\r\n");
}

// Each row pairs a control and event with the command boundCommand must give; kWindowItself stands
// for the window's own events.
TEST(WindowDesigns, WiringTable) {
  using namespace main_window;
  const WindowDesign& main = mainWindowDesign();
  const struct {
    int control;
    Event event;
    Command want;
  } cases[] = {
      {kWindowItself, Event::Created, Command::ApplyDesignSkinThenAero},
      {open, Event::Clicked, Command::OpenPicture},
      {save, Event::Clicked, Command::SaveAvatar},
      {nudgeRight, Event::Clicked, Command::NudgeBadgeRight},
      {nudgeLeft, Event::Clicked, Command::NudgeBadgeLeft},
      {nudgeUp, Event::Clicked, Command::NudgeBadgeUp},
      {nudgeDown, Event::Clicked, Command::NudgeBadgeDown},
      {contact, Event::Clicked, Command::OpenAboutModally},
      {kWindowItself, Event::Dropped, Command::OpenDroppedFile},
      {kWindowItself, Event::Pasted, Command::PastePicture},
      {kWindowItself, Event::Copied, Command::CopyAvatar},
      {badge, Event::Clicked, Command::Nothing},
      {pictureBox, Event::Clicked, Command::Nothing},
      {pictureBox, Event::Dropped, Command::Nothing},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(boundCommand(main, c.control, c.event), c.want) << "control " << c.control;
  }
  const WindowDesign& about = aboutWindowDesign();
  // The about window gets only the design skin on creation, without the extra step the main window
  // gets.
  EXPECT_EQ(boundCommand(about, kWindowItself, Event::Created), Command::ApplyDesignSkin);
  EXPECT_FALSE(isBound(about, kWindowItself, Event::Dropped)) << "the about window takes no drops";
  EXPECT_FALSE(isBound(about, kWindowItself, Event::Pasted));
  EXPECT_FALSE(isBound(about, kWindowItself, Event::Copied)) << "its edit box copies its text";
}

// box is a picture box at z-place 1 in the window with no Tab place; child is a button at z-place
// 2 and Tab place 1. Each case below changes one field and expects designIsValid to accept or
// refuse the result.
TEST(WindowDesigns, BrokenTablesAreRefused) {
  const ControlDesign box{.id = 1, .kind = ControlKind::PictureBox, .parent = kWindowItself, .zOrder = 1,
                          .left = 0, .top = 0, .width = 10, .height = 10, .visible = true,
                          .tabOrder = kNoPlace, .text = ""};
  ControlDesign child = box;
  child.id = 2;
  child.kind = ControlKind::Button;
  child.zOrder = 2;
  child.tabOrder = 1;

  // Builds a table of exactly two controls and one Clicked binding on bindingControl, borrowing
  // the main design's settings.
  const auto check = [&](const ControlDesign (&controls)[2], int bindingControl) {
    const EventBinding bindings[] = {{bindingControl, Event::Clicked, Command::Nothing}};
    WindowDesign design{mainWindowDesign().settings, controls, bindings};
    return designIsValid(design);
  };
  ControlDesign inBox = child;
  inBox.parent = 1;
  EXPECT_TRUE(check({inBox, box}, 2));
  // A container may come after the control it holds.
  EXPECT_TRUE(check({box, inBox}, 2)) << "where a row stands does not matter";
  EXPECT_TRUE(check({child, box}, 2)) << "siblings at z-places 1 and 2";
  ControlDesign inBoxOnTop = inBox;
  inBoxOnTop.zOrder = box.zOrder;
  // Z-places count within each container: inBoxOnTop is at 1 inside box while box is at 1 in the
  // window.
  EXPECT_TRUE(check({inBoxOnTop, box}, 2)) << "one z-place in two containers";
  // Id 3 is in neither row.
  EXPECT_FALSE(check({inBox, box}, 3)) << "binding of a missing control";
  ControlDesign missingParent = child;
  missingParent.parent = 5;
  EXPECT_FALSE(check({missingParent, box}, 1)) << "missing container";
  ControlDesign buttonParent = box;
  buttonParent.kind = ControlKind::Button;
  // A picture box can hold controls; a button cannot.
  EXPECT_FALSE(check({inBox, buttonParent}, 1)) << "a button is no container";
  ControlDesign boxInBox = box;
  boxInBox.parent = 2;
  ControlDesign secondBox = box;
  secondBox.id = 2;
  secondBox.parent = 1;
  // Box 1 lies in box 2 and box 2 in box 1, a loop with no way up to the window.
  EXPECT_FALSE(check({boxInBox, secondBox}, 1)) << "two containers within each other";
  ControlDesign sameId = child;
  sameId.id = 1;
  EXPECT_FALSE(check({sameId, box}, 1)) << "two controls of one id";
  ControlDesign windowId = child;
  windowId.id = kWindowItself;
  // kWindowItself is kept for the window and may not be a control id.
  EXPECT_FALSE(check({windowId, box}, 1)) << "the window's own id";
  ControlDesign sameTabPlace = box;
  sameTabPlace.tabOrder = 1;
  // Both rows now sit at Tab place 1.
  EXPECT_FALSE(check({child, sameTabPlace}, 1)) << "two controls at one Tab place";
  ControlDesign negative = child;
  negative.width = -1;
  EXPECT_FALSE(check({negative, box}, 1));
  ControlDesign sameZPlace = child;
  sameZPlace.zOrder = box.zOrder;
  EXPECT_FALSE(check({sameZPlace, box}, 1)) << "two siblings at one z-place";
  ControlDesign unstacked = child;
  unstacked.zOrder = kNoPlace;
  EXPECT_FALSE(check({unstacked, box}, 1)) << "a control with a window but no z-place";
  ControlDesign negativeZ = child;
  negativeZ.zOrder = -1;
  EXPECT_FALSE(check({negativeZ, box}, 1)) << "a negative z-place";
  ControlDesign negativeTab = child;
  negativeTab.tabOrder = -1;
  EXPECT_FALSE(check({negativeTab, box}, 1)) << "a negative Tab place";
  ControlDesign dialog = child;
  dialog.kind = ControlKind::FileDialog;
  dialog.tabOrder = kNoPlace;
  dialog.zOrder = kNoPlace;
  // A file dialog has no window, so kNoPlace is allowed for both its Tab and z-place.
  EXPECT_TRUE(check({dialog, box}, 1)) << "a file dialog has no window to stack";
  dialog.zOrder = 2;
  EXPECT_FALSE(check({dialog, box}, 1)) << "a file dialog with a z-place";
}

}  // namespace
}  // namespace moxilo
