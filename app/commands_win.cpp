/*
 * Carries out the command that an open window's design binds to one of its events. raiseEvent
 * looks the command up with boundCommand, and runCommand switches over it. The skin commands apply
 * the design skin and pass each result to endOnFailure, which ends the program on any engine
 * failure. The avatar commands rebuild the main window's avatar controls from the record's built
 * controls, by id, before every call. The about command opens the about design. No state is kept
 * between calls.
 */
#include "app/commands_win.h"

#include "app/control_ids.h"
#include "app/fatal_error.h"
#include "app/fatal_error_win.h"
#include "app/open_window_record_win.h"
#include "app/window_registry_win.h"
#include "avatar/avatar_commands_win.h"
#include "skin/skin_application_win.h"
#include "skin/skin_engine_location.h"
#include "ui/picture_box_win.h"

namespace moxilo {
namespace {

// The skin the windows were designed in, one of the 33: every window's
// created event applies it.
constexpr int kDesignSkin = 13;

// MainWindow's avatar controls, found by their ids.
AvatarControls avatarAreaOf(const OpenWindowRecord& mainWindow) {
  // The ids are the main window's. Only the main design binds the avatar commands, so the record
  // here is always that window's.
  const BuiltControls& controls = mainWindow.controls;
  return {PictureBox::from(controls.window(main_window::pictureBox)), controls.window(main_window::badge),
          controls.fileDialog(main_window::fileDialog)};
}

// A skin engine that cannot be bound, or that leaves the stack unbalanced, ends
// the program.
void endOnFailure(const SkinEngineFailure& failure) {
  // Both failure cases call fatalRuntimeError, which ends the process, so neither case reaches the
  // next.
  switch (failure.kind) {
    case SkinEngineFailure::Kind::None:
      return;
    case SkinEngineFailure::Kind::Unbound:
      // Code 0 leaves the error-code line out, so the text names only the engine library and the
      // entry that could not be bound.
      fatalRuntimeError(0, unboundEntryMessage(kSkinEngineFileName, failure.entryName).view());
    case SkinEngineFailure::Kind::UnbalancedStack:
      fatalRuntimeError(kStackErrorCode, kStackErrorMessage);
  }
}

void runAvatarCommand(void (*command)(AvatarControls&), const OpenWindowRecord& mainWindow) {
  // A fresh value on every call, passed by non-const reference to the avatar command.
  AvatarControls area = avatarAreaOf(mainWindow);
  command(area);
}

void runCommand(Command command, OpenWindowRecord& record, const EventDetail& detail) {
  switch (command) {
    case Command::Nothing:
      return;
    // Aero is enabled only after the skin is applied; a failure in the first step ends the program
    // before the second runs.
    case Command::ApplyDesignSkinThenAero:
      endOnFailure(applySkin(kDesignSkin));
      endOnFailure(enableSkinAero());
      return;
    case Command::ApplyDesignSkin:
      endOnFailure(applySkin(kDesignSkin));
      return;
    case Command::OpenPicture:
      return runAvatarCommand(openPicture, record);
    case Command::SaveAvatar:
      return runAvatarCommand(saveAvatar, record);
    case Command::NudgeBadgeRight:
      return runAvatarCommand(nudgeBadgeRight, record);
    case Command::NudgeBadgeLeft:
      return runAvatarCommand(nudgeBadgeLeft, record);
    case Command::NudgeBadgeUp:
      return runAvatarCommand(nudgeBadgeUp, record);
    case Command::NudgeBadgeDown:
      return runAvatarCommand(nudgeBadgeDown, record);
    case Command::OpenAboutModally:
      // The second argument is true here and false where run opens the main window.
      openWindow(aboutWindowDesign(), true);  // a failure shows nothing and changes nothing
      return;
    // The braces give the local its own scope; detail.droppedFile is the first file of the drop.
    case Command::OpenDroppedFile: {
      AvatarControls area = avatarAreaOf(record);
      openDroppedFile(area, detail.droppedFile);
      return;
    }
    case Command::PastePicture:
      return runAvatarCommand(pastePicture, record);
    case Command::CopyAvatar:
      return runAvatarCommand(copyAvatar, record);
  }
}

}  // namespace

// The detail defaults to empty, and only the dropped command reads it.
void raiseEvent(OpenWindowRecord& record, int control, Event event, const EventDetail& detail) {
  runCommand(boundCommand(record.design, control, event), record, detail);
}

}  // namespace moxilo
