// A new job asked for while results are shown goes to another copy of the
// program, so that the results stay where they are: the suite's controller
// starts it when one runs; otherwise the program starts its own file
// again, which opens the getting-started window (File > New) or the file
// chosen here (File > Open).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/command_line.h"

namespace qm::app {

// The one parameter of a copy started for a new job.
inline constexpr const char* kNewJobParameter = "--new";

// Whether the parameters are those of a copy started for a new job.
bool AsksForNewJob(const TCommandLineParams& params);

// The program's file to start a copy of: the one at the path this copy
// was started from. An upgrade may have put a new file there, or removed
// it, since: the new file is started, and when there is none (or it cannot
// be run) the result is empty, with why not.
std::string ProgramFileForCopy(std::string& why_not);

// Starts the copy for File > New; what to tell the user on the status bar.
// A copy that cannot be started, or ends in failure, is told of as an
// error, saying why.
std::u16string StartCopyForNewJob();

// Starts the copy for File > Open: the file is chosen here (choose_file,
// nothing when the choice was cancelled) and the copy opens it, unless the
// controller takes the request, whose copy asks its own question. What to
// tell the user on the status bar, as above.
std::u16string StartCopyToOpen(const std::function<std::optional<std::string>()>& choose_file);

}  // namespace qm::app
