// Whether the desktop's opener (xdg-open) has any way to open a text file,
// told from the desktop's own files without starting it. Started on a
// desktop that has none, the opener spends seconds asking for the file's
// type, searching every application's desktop entry for a program and
// trying a dozen web browsers one by one before it gives up; told at
// once, the person hears at once that no editor can be opened.
//
// The answer is "no" only when nothing the opener would try is there: no
// desktop session of its own (which opens files its own way), no mail-cap
// viewer, no browser it tries, and no program named for text/plain in the
// desktop's lists of default and added applications or its cache of them
// (an entry that needs a terminal counts only with a terminal to run in).
#pragma once

#include <functional>
#include <string>

namespace qm::platform {

// The environment the opener reads, passed in so that tests can give
// their own: a variable's value, empty when it is not set.
using TEnvironmentLookup = std::function<std::string(const char* name)>;

bool DesktopCanOpenTextFiles(const TEnvironmentLookup& environment);
// The same with the process's environment.
bool DesktopCanOpenTextFiles();

}  // namespace qm::platform
