// Lists of row or column numbers as the user reads and types them: numbers
// and rising ranges separated by commas ("0,1,3-119").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::views {

// "%d" of first when first equals last, else "%d-%d".
std::u16string NumberRangeText(int32_t first, int32_t last);

// The numbers of text in the order typed, ranges expanded, each less
// offset. Blanks and empty items are passed over. Nothing (nullopt) when an
// item is not a number or a rising range, or a number lies outside
// offset .. highest, so that a typing slip never exports the wrong rows.
std::optional<std::vector<int32_t>> HumanAbbreviatedNumberListStringAsIntegers(std::u16string_view text,
                                                                                int32_t offset, int32_t highest);

}  // namespace qm::views
