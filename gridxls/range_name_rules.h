// The rules a defined name must follow: not empty and shorter than 255
// characters, no character a formula reserves, starting with a letter or
// another character formulas accept first, and not readable as a cell
// reference. A single character with code 13 or less is a built-in name.
#pragma once

#include <cstdint>
#include <string_view>

namespace qm::gridxls {

// The option bit of a built-in name.
inline constexpr uint16_t BuiltInNameFlag = 0x0020;

// Whether Name may be defined; a built-in name sets BuiltInNameFlag in
// OptionFlags.
bool IsValidRangeName(std::u16string_view Name, uint16_t& OptionFlags);

}  // namespace qm::gridxls
