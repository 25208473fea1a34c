// A new job asked for while results are shown goes to another copy of the
// program, so that the results stay where they are: the suite's controller
// starts it when one runs; otherwise the program starts its own executable
// again, which opens the getting-started window.
#pragma once

#include <string>

#include "app/command_line.h"

namespace qm::app {

// The one parameter of a copy started for a new job.
inline constexpr const char* kNewJobParameter = "--new";

// Whether the parameters are those of a copy started for a new job.
bool AsksForNewJob(const TCommandLineParams& params);

// Starts the other copy; what to tell the user on the status bar. A copy
// that cannot be started, or ends in failure, is told of as an error.
std::u16string StartCopyForNewJob();

}  // namespace qm::app
