// Sections of the log: a run that turns logging on starts a section of its
// own, so that the runs appended to one log file can be told apart.
#pragma once

namespace qm::platform {

// When logging is on, appends a blank line and a line of dashes with the
// date and time.
void StartNewLogSection();

}  // namespace qm::platform
