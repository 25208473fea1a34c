// The language identifiers the text tests sort, map and search in.
#pragma once

#include <cstdint>

namespace qm::platform::testing {

inline constexpr uint32_t kEnglish = 1033;
inline constexpr uint32_t kGerman = 1031;
inline constexpr uint32_t kTurkish = 1055;

}  // namespace qm::platform::testing
