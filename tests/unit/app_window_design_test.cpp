#include "app/window_design.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/author.h"
#include "app/control_ids.h"

namespace moxilo {
namespace {

TEST(WindowDesigns, BothDesignsAreValid) {
  EXPECT_TRUE(designIsValid(mainWindowDesign()));
  EXPECT_TRUE(designIsValid(aboutWindowDesign()));
}

// The commands and the end-to-end driver find controls by these ids.
TEST(WindowDesigns, RoleIdsNameTheirDesignControls) {
  using namespace main_window;
  const struct {
    int id;
    const char* name;
  } roles[] = {
      {userGroupLabel, "标签2"}, {downloadLabel, "标签1"}, {contact, "按钮7"},       {nudgeDown, "按钮6"},
      {nudgeUp, "按钮5"},        {nudgeLeft, "按钮4"},     {nudgeRight, "按钮3"},    {badge, "图形按钮1"},
      {fileDialog, "通用对话框1"}, {save, "按钮2"},       {open, "按钮1"},          {pictureBox, "图片框1"},
      {avatarArea, "分组框1"},
  };
  const WindowDesign& design = mainWindowDesign();
  ASSERT_EQ(design.controls.size(), std::size(roles));
  std::set<int> seen;
  for (const auto& role : roles) {
    ASSERT_TRUE(design.hasControl(role.id)) << role.name;
    EXPECT_EQ(std::string(design.control(role.id).name), role.name) << "id " << role.id;
    EXPECT_TRUE(seen.insert(role.id).second) << "duplicate id " << role.id;
  }
  ASSERT_EQ(aboutWindowDesign().controls.size(), 1u);
  EXPECT_EQ(std::string(aboutWindowDesign().control(about_window::text).name), "编辑框1");
}

// The open dialog offers the design's three kinds first, jpg chosen, then
// PNG, WebP and every kind the program reads at once.
TEST(WindowDesigns, OpenDialogFilter) {
  const FileDialogSettings* dialog = mainWindowDesign().control(main_window::fileDialog).fileDialog;
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->fileFilter,
            "jpg|*.jpg|gif|*.gif|bmp|*.bmp|png|*.png|webp|*.webp|"
            "所有图片|*.jpg;*.jpeg;*.jpe;*.png;*.webp;*.gif;*.bmp;*.dib;*.ico;*.cur;*.pcx");
  EXPECT_EQ(dialog->initialFilter, 0);
}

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
  for (int id = 1; design.hasControl(id); ++id) {
    if (id == main_window::contact) continue;
    EXPECT_EQ(design.control(id).font, nullptr) << "control " << id;
  }
  const FontDesign* font = design.control(main_window::contact).font;
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(std::string(font->face), "宋体");
  EXPECT_EQ(font->height, -20);
  EXPECT_EQ(font->weight, 700);
  EXPECT_EQ(font->quality, FontQuality::Proof);
}

TEST(WindowDesigns, TextsCarryTheAuthorValues) {
  const WindowDesign& main = mainWindowDesign();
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

TEST(WindowDesigns, WiringTable) {
  using namespace main_window;
  const WindowDesign& main = mainWindowDesign();
  const struct {
    int control;
    Event event;
    Command want;
  } cases[] = {
      {kWindowItself, Event::Created, Command::ApplySkin13ThenAero},
      {open, Event::Clicked, Command::OpenPicture},
      {save, Event::Clicked, Command::SaveAvatar},
      {nudgeRight, Event::Clicked, Command::NudgeBadgeRight},
      {nudgeLeft, Event::Clicked, Command::NudgeBadgeLeft},
      {nudgeUp, Event::Clicked, Command::NudgeBadgeUp},
      {nudgeDown, Event::Clicked, Command::NudgeBadgeDown},
      {contact, Event::Clicked, Command::OpenAboutModally},
      {badge, Event::Clicked, Command::Nothing},
      {pictureBox, Event::Clicked, Command::Nothing},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(boundCommand(main, c.control, c.event), c.want) << "control " << c.control;
  }
  EXPECT_EQ(boundCommand(aboutWindowDesign(), kWindowItself, Event::Created), Command::ApplySkin13);
}

TEST(WindowDesigns, BrokenTablesAreRefused) {
  const ControlDesign box{.name = "图片框1", .kind = ControlKind::PictureBox, .parent = kWindowItself,
                          .left = 0, .top = 0, .width = 10, .height = 10, .visible = true,
                          .enabled = true, .tabStop = false, .text = ""};
  ControlDesign child = box;
  child.name = "按钮1";
  child.kind = ControlKind::Button;

  const auto check = [&](const ControlDesign (&controls)[2], int bindingControl) {
    const EventBinding bindings[] = {{bindingControl, Event::Clicked, Command::Nothing}};
    WindowDesign design{"Test", mainWindowDesign().settings, controls, bindings};
    return designIsValid(design);
  };
  ControlDesign laterParent = child;
  laterParent.parent = 2;
  EXPECT_TRUE(check({laterParent, box}, 1));
  EXPECT_FALSE(check({laterParent, box}, 3)) << "binding of a missing control";
  ControlDesign earlierParent = child;
  earlierParent.parent = 1;
  EXPECT_FALSE(check({box, earlierParent}, 1)) << "container before its content";
  ControlDesign missingParent = child;
  missingParent.parent = 5;
  EXPECT_FALSE(check({missingParent, box}, 1)) << "missing container";
  ControlDesign buttonParent = child;
  buttonParent.parent = 2;
  EXPECT_FALSE(check({buttonParent, child}, 1)) << "a button is no container";
  ControlDesign negative = child;
  negative.width = -1;
  EXPECT_FALSE(check({negative, box}, 1));
}

}  // namespace
}  // namespace moxilo
