// A text measure of ten pixels a character, so that widths can be worked out
// by hand.
#pragma once

#include <cstdint>
#include <string>

namespace qm::views::testing {

inline int32_t TenPerCharacter(const std::u16string& s) { return static_cast<int32_t>(s.size()) * 10; }

}  // namespace qm::views::testing
