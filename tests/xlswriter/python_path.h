// The outside readers the tests compare with run on Debian's Python.
#pragma once

namespace qm::xlswriter::testing {

inline constexpr const char* kPython = "/usr/bin/python3";

}  // namespace qm::xlswriter::testing
