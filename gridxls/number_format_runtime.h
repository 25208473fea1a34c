// The two formatting routines the number-format renderer translates into:
// a float format ("0", "#", ".", ",", "E+00", quoted text) and a date-time
// format (d, m, y, h, n, s, t, c, AMPM, "/" and ":"), both applied with
// explicit locale settings, never the C library's global locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "gridxls/locale_settings.h"

namespace qm::gridxls {

std::u16string FormatFloatPattern(std::u16string_view Format, double Value, const TLocaleSettings& Settings);

// Nothing for a value outside the years 1 to 9999. Hours follow a 12-hour
// clock when the format holds "AMPM", or when TwelveHour says that another
// part of the same number format does.
std::optional<std::u16string> FormatDateTimePattern(std::u16string_view Format, double Value,
                                                    const TLocaleSettings& Settings, bool TwelveHour = false);

}  // namespace qm::gridxls
