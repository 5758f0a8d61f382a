// AboutWindow: the author's name and contact details in an editable text.
#include "app/author.h"
#include "app/control_ids.h"
#include "app/resource_ids.h"
#include "app/window_design.h"
#include "base/rgb.h"
#include "picture/pixel.h"

namespace moxilo {
namespace {

// The about text is one literal, joined at compile time with the author macros so that
// MOXILO_CONTROL_TEXT can take it whole; every line, blank ones included, ends in a CR LF pair.
#define MOXILO_ABOUT_TEXT                                      \
  "关于作者：\r\n"                                              \
  "\r\n"                                                        \
  "          作者：Tavren\r\n"                                  \
  "\r\n"                                                        \
  "          ＱＱ：" MOXILO_AUTHOR_CONTACT_NUMBER "\r\n"          \
  "  \r\n"                                                      \
  "          ＱＱ群：" MOXILO_AUTHOR_USER_GROUP_NUMBER "\r\n"     \
  "\r\n"                                                        \
  "    全部软件下载地址:" MOXILO_AUTHOR_DOWNLOAD_LINK "\r\n"

// The only control: an edit box at the client origin, 288 by 128 inside a 291 by 157 window. Its
// tabOrder of 1 makes it the only Tab stop, so nextTabStop wraps Tab from it back to itself. Being
// an edit box, it keeps Enter for itself under decideKey.
const ControlDesign kControls[] = {
    {.id = about_window::text, .kind = ControlKind::EditBox, .parent = kWindowItself, .zOrder = 1,
     .left = 0, .top = 0, .width = 288, .height = 128, .visible = true, .tabOrder = 1,
     MOXILO_CONTROL_TEXT(MOXILO_ABOUT_TEXT), .backgroundColor = rgbOf(kWhite), .border = true},
};

// Only the created event is bound, so this window gets the design skin without the aero step that
// the main window adds.
constexpr EventBinding kBindings[] = {
    {kWindowItself, Event::Created, Command::ApplyDesignSkin},
};

const WindowDesign kDesign{
    .settings =
        {
            MOXILO_TITLE("关于作者  by：Tavren"),
            .width = 291,
            .height = 157,
            .icon = MOXILO_IDI_APP,
        },
    .controls = kControls,
    .bindings = kBindings,
};

}  // namespace

// Each call returns the same static design, which readWindowDesigns checks and the about command
// opens.
const WindowDesign& aboutWindowDesign() { return kDesign; }

}  // namespace moxilo
