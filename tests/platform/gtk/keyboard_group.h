// The keyboard group an X server has locked, read over a connection of the
// test's own.
#pragma once

#include <string>

namespace qm::platform::testing {

// The locked XKB group (0 the first layout); -1 when it cannot be read.
int LockedKeyboardGroup(const std::string& display);

}  // namespace qm::platform::testing
