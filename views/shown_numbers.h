// Numbers in the columns dialog's boxes, with the user's decimal separator.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm::views {

// The "." of a number written by the program becomes the user's separator.
std::u16string WithUserDecimal(std::u16string number);

// A number typed with the user's decimal separator; nothing when the text
// (blanks aside) is not a whole finite number.
std::optional<double> ReadShownNumber(std::u16string_view text);

}  // namespace qm::views
