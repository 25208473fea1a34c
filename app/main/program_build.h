// The program's version and build time, for its crash reports: the build
// gives both (an executable has no version resource to read them from).
#pragma once

namespace qm::app {

// Tells the crash-report library the version and build time.
void NoteProgramBuild();

}  // namespace qm::app
