// Whole numbers that users type as text into a grid cell.
#pragma once

#include <cstdint>
#include <string_view>

namespace qm::platform {

// The whole of text as a decimal int32 (ASCII digits after an optional
// minus sign) into value. False, with value as it was, for an empty text,
// any other character, or a number out of range.
bool ParsedDecimalInteger(std::u16string_view text, int32_t& value);

}  // namespace qm::platform
