// The warnings about source texts that are no longer where a list says they
// were, asked through the runtime's message road so that a silent run or a
// test answers them. Numbers are shown with the user's separators.
#pragma once

#include <cstdint>

namespace qm::app {

// "None of the N source texts was found"; always false.
bool WarnNoneOfNSourceTextsFound(int32_t total);
// With found 0, the warning above and its result; otherwise asks whether to
// go on with the found texts: true on Yes (the silent answer is No).
bool WarnOnlyNOfNSourceTextsFound(int32_t total, int32_t found);

}  // namespace qm::app
