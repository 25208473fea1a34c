// A cell value shown as text through its number format: what the column
// auto-fit measures and what the HTML and text writers write.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "xlswriter/xls_value.h"

namespace qm::xlswriter {

// The pattern of a built-in format id as the locale shows it (short date
// and time forms, date separator, currency symbol and forms); empty for
// ids that are not built in.
std::u16string LocaleBuiltInPattern(uint16_t AIfmt);

// Value as text: empty for empty and null; strings as they stand (8-bit
// text through the library code page); "TRUE" / "FALSE"; numbers and dates
// through AFmt, or through the built-in pattern of AIfmt when AFmt is
// empty. A fraction code whose fixed denominator is not a number throws
// Exception.
std::u16string FormatCellValue(const TCellValue& Value, uint16_t AIfmt, std::u16string_view AFmt);

}  // namespace qm::xlswriter
