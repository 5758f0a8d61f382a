// MainWindow: the avatar composer window.
#include "app/author.h"
#include "app/control_ids.h"
#include "app/resource_ids.h"
#include "app/window_design.h"
#include "picture/zoom/zoom_view.h"

namespace moxilo {
namespace {

// Kept constexpr at namespace scope, so the contact button's font pointer stays valid for the
// whole run.
constexpr FontDesign kContactButtonFont{MOXILO_TEXT_PAIR("宋体"), -20, 700};

// JPEG, GIF and BMP first, as the program always offered them, then PNG and
// WebP, then one pair for every kind the program reads.
#define MOXILO_FILE_FILTER                                  \
  "jpg|*.jpg|gif|*.gif|bmp|*.bmp|png|*.png|webp|*.webp|" \
  "所有图片|*.jpg;*.jpeg;*.jpe;*.png;*.webp;*.gif;*.bmp;*.dib;*.ico;*.cur;*.pcx"

// The badge's transparent colour.
constexpr Rgb kBlack{0, 0, 0};

// Each control's parent is the window or another control: the badge sits inside the picture box,
// and the picture box inside the group box, with zOrder counted among siblings. Tab places run
// from open at 1 through save, the four nudge buttons and contact at 7. Save and open carry the
// mnemonics V and D, which Alt+V and Alt+D click; Ctrl+V still pastes. The file dialog has no size
// and stays hidden, and its text is the filter string of name and pattern pairs joined by "|". The
// badge is 48 by 48 at (88, 90) within the picture box.
const ControlDesign kControls[] = {
    {.id = main_window::userGroupLabel, .kind = ControlKind::Label, .parent = kWindowItself, .zOrder = 1,
     .left = 208, .top = 168, .width = 208, .height = 24, .visible = true, .tabOrder = kNoPlace,
     MOXILO_CONTROL_TEXT("  软件交流群:" MOXILO_AUTHOR_USER_GROUP_NUMBER), .border = true},
    {.id = main_window::downloadLabel, .kind = ControlKind::Label, .parent = kWindowItself, .zOrder = 2,
     .left = 0, .top = 168, .width = 208, .height = 24, .visible = true, .tabOrder = kNoPlace,
     MOXILO_CONTROL_TEXT("全部软件:" MOXILO_AUTHOR_DOWNLOAD_LINK), .border = true},
    {.id = main_window::contact, .kind = ControlKind::Button, .parent = kWindowItself, .zOrder = 3,
     .left = 312, .top = 8, .width = 80, .height = 152, .visible = true, .tabOrder = 7,
     MOXILO_CONTROL_TEXT("联\r\n\r\n系\r\n\r\n作\r\n\r\n者"), .font = &kContactButtonFont},
    {.id = main_window::nudgeDown, .kind = ControlKind::Button, .parent = kWindowItself, .zOrder = 4,
     .left = 248, .top = 136, .width = 56, .height = 24, .visible = true, .tabOrder = 6,
     MOXILO_CONTROL_TEXT("下边点")},
    {.id = main_window::nudgeUp, .kind = ControlKind::Button, .parent = kWindowItself, .zOrder = 5,
     .left = 176, .top = 136, .width = 56, .height = 24, .visible = true, .tabOrder = 5,
     MOXILO_CONTROL_TEXT("上边点")},
    {.id = main_window::nudgeLeft, .kind = ControlKind::Button, .parent = kWindowItself, .zOrder = 6,
     .left = 176, .top = 104, .width = 56, .height = 24, .visible = true, .tabOrder = 4,
     MOXILO_CONTROL_TEXT("左边点")},
    {.id = main_window::nudgeRight, .kind = ControlKind::Button, .parent = kWindowItself, .zOrder = 7,
     .left = 248, .top = 104, .width = 56, .height = 24, .visible = true, .tabOrder = 3,
     MOXILO_CONTROL_TEXT("右边点")},
    {.id = main_window::badge, .kind = ControlKind::ImageButton, .parent = main_window::pictureBox, .zOrder = 1,
     .left = 88, .top = 90, .width = 48, .height = 48, .visible = true, .tabOrder = kNoPlace, .text = "",
     .picture = MOXILO_IDR_BADGE_IMAGE, .transparentColor = kBlack},
    {.id = main_window::fileDialog, .kind = ControlKind::FileDialog, .parent = kWindowItself, .zOrder = kNoPlace,
     .left = 0, .top = 0, .width = 0, .height = 0, .visible = false, .tabOrder = kNoPlace,
     MOXILO_CONTROL_TEXT(MOXILO_FILE_FILTER)},
    {.id = main_window::save, .kind = ControlKind::Button, .parent = kWindowItself, .zOrder = 8,
     .left = 176, .top = 56, .width = 128, .height = 32, .visible = true, .tabOrder = 2,
     MOXILO_CONTROL_TEXT("保存(&V)")},
    {.id = main_window::open, .kind = ControlKind::Button, .parent = kWindowItself, .zOrder = 9,
     .left = 176, .top = 8, .width = 128, .height = 32, .visible = true, .tabOrder = 1,
     MOXILO_CONTROL_TEXT("打开(&D)")},
    {.id = main_window::pictureBox, .kind = ControlKind::PictureBox, .parent = main_window::avatarArea, .zOrder = 1,
     .left = 8, .top = 14, .width = kPictureBox.width, .height = kPictureBox.height, .visible = true, .tabOrder = kNoPlace, .text = ""},
    {.id = main_window::avatarArea, .kind = ControlKind::GroupBox, .parent = kWindowItself, .zOrder = 10,
     .left = 8, .top = 8, .width = 152, .height = 152, .visible = true, .tabOrder = kNoPlace,
     MOXILO_CONTROL_TEXT("头像区")},
};

// Besides the click of each button, the window's dropped, pasted and copied events are bound.
// decideKey reads the last two bindings to turn on Ctrl+V, Shift+Insert and Ctrl+C for this
// window. The created event adds aero after the design skin.
constexpr EventBinding kBindings[] = {
    {kWindowItself, Event::Created, Command::ApplyDesignSkinThenAero},
    {main_window::open, Event::Clicked, Command::OpenPicture},
    {main_window::save, Event::Clicked, Command::SaveAvatar},
    {main_window::nudgeRight, Event::Clicked, Command::NudgeBadgeRight},
    {main_window::nudgeLeft, Event::Clicked, Command::NudgeBadgeLeft},
    {main_window::nudgeUp, Event::Clicked, Command::NudgeBadgeUp},
    {main_window::nudgeDown, Event::Clicked, Command::NudgeBadgeDown},
    {main_window::contact, Event::Clicked, Command::OpenAboutModally},
    {kWindowItself, Event::Dropped, Command::OpenDroppedFile},
    {kWindowItself, Event::Pasted, Command::PastePicture},
    {kWindowItself, Event::Copied, Command::CopyAvatar},
};

// The title joins the contact number at compile time, as the about text does.
const WindowDesign kDesign{
    .settings =
        {
            MOXILO_TITLE("Moxilo     by：Tavren QQ:" MOXILO_AUTHOR_CONTACT_NUMBER),
            .width = 410,
            .height = 223,
            .icon = MOXILO_IDI_APP,
        },
    .controls = kControls,
    .bindings = kBindings,
};

}  // namespace

// Each call returns the same static design that run checks and opens first.
const WindowDesign& mainWindowDesign() { return kDesign; }

}  // namespace moxilo
