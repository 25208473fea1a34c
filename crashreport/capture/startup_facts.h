// Facts the library notes once at start-up and the report reads later: the
// folder the program was started in (a restarted program starts there
// again) and the time of start-up.
#pragma once

#include <string>

#include "platform/rt/datetime.h"

namespace qm::crashreport {

// Records the current folder and the time; called by LibraryStartUp.
void NoteStartFacts();
// The folder noted at start-up; the current folder when none was noted.
std::string StartFolder();
// 0 when start-up has not run.
platform::TDateTime StartTime();

}  // namespace qm::crashreport
