#pragma once
// Runs what the wiring table binds to an event.
#include <string>

#include "app/window_design.h"

namespace moxilo {

class OpenWindowRecord;

void runCommand(Command command, OpenWindowRecord& record);

// The command bound to `control`'s `event` in the record's design, run.
void raiseEvent(OpenWindowRecord& record, int control, Event event);

// A file dropped on the window, and the clipboard's picture, into its picture
// box (a window whose design takes pictures).
void dropFile(OpenWindowRecord& record, const std::wstring& path);
void pastePicture(OpenWindowRecord& record);

}  // namespace moxilo
