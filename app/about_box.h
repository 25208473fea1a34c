// What About (Help > About and Memory) shows when no controller program
// runs to show its own page: the tool's name, its version and the memory the program
// holds, in a message on the screen, so that the command never does
// nothing.
#pragma once

#include <cstdint>
#include <string>

namespace qm::app {

// "Key words" and so on with the program's version (as the crash report
// gives it; left out when unknown), a blank line, and the memory in use in
// megabytes (resident_bytes, as the system counts it).
std::u16string AboutAndMemoryText(int64_t resident_bytes, const std::string& version);

// The memory this process holds now; 0 when the system does not say.
int64_t ResidentBytes();

void ShowAboutAndMemory();

}  // namespace qm::app
