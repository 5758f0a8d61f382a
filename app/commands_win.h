#pragma once
// Runs what the wiring table binds to an event.
#include <string>

#include "app/window_design.h"

namespace moxilo {

class OpenWindowRecord;

// What an event brings besides its kind; empty for most.
struct EventDetail {
  std::wstring droppedFile;  // Event::Dropped: the first file dropped
};

// The command bound to `control`'s `event` in the record's design, run.
void raiseEvent(OpenWindowRecord& record, int control, Event event, const EventDetail& detail = {});

}  // namespace moxilo
