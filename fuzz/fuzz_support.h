// What every fuzz target shares: a quiet program state that neither reads
// nor writes the user's settings, and a private folder for the inputs that
// a reader can only take by file name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm::fuzz {

// Once per process: no dialogs wait for an answer, settings live in memory.
void QuietProgram();

// A folder of this process (mode 0700) under $TMPDIR or /tmp, removed at exit.
const std::string& ScratchFolder();

// Writes the bytes to name in the scratch folder; the file's path.
std::string WriteScratchFile(const std::string& name, const uint8_t* data, std::size_t size);
std::string WriteScratchFile(const std::string& name, std::string_view bytes);

// Splits an input into parts at each occurrence of a separator that the
// mutator keeps whole more often than not; an input without one is one part.
std::vector<std::string_view> SplitInput(const uint8_t* data, std::size_t size);
// The separator SplitInput cuts at, for writers of seeds.
inline constexpr std::string_view kPartSeparator = "\n--qm-fuzz-part--\n";

}  // namespace qm::fuzz
