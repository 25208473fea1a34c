// Date values: TDateTime counts days since 1899-12-30 00:00 as a double
// (the fraction is the time of day). Files hold "Julian" dates: the same
// value moved by the Julian day of that origin, so that 0 can mean "no date".
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "platform/rt/types.h"

namespace qm::platform {

using TDateTime = double;

// The Julian day number of 1899-12-30 00:00.
inline constexpr double kJulianOffset = 2415018.5;

struct TDateParts {
  int32_t year = 1899, month = 12, day = 30;
  int32_t hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Local time now.
TDateTime Now();
// False (and result untouched) when a part is out of range.
bool TryEncodeDateTime(const TDateParts& parts, TDateTime& result);
TDateParts DecodeDateTime(TDateTime value);
TDateTime DateTimeFromUnixTime(std::time_t t);  // as local time

double DateTimeToJulianAddingConst(TDateTime value);
TDateTime JulianToDateTimeRemovingConst(double julian);

// The date at the given basis: "2024" for Year, "2024-03" for Month,
// "2024-03-07" for Day, then " 14", " 14:05", " 14:05:09" for the time
// bases. A zero Julian date gives "??".
std::u16string JulianToStringRemovingConst(double julian, TTimeLinePlotbase basis);

// -1, 0 or 1 comparing the two dates at the basis' granularity (two times
// in the same month compare equal at Month).
int CompareJulianDates(double julian1, double julian2, TTimeLinePlotbase basis);

// The value by a pattern of the tokens yyyy, yy, mm (month), dd, hh, nn
// (minutes), ss and zzz (milliseconds); anything else is copied as it
// stands. "ddmmhhnn" and "hhnn" are the forms file names and notes use.
std::u16string FormatDateTime(std::u16string_view pattern, TDateTime value);
// The user's default form, "yyyy-mm-dd hh:nn:ss".
std::u16string DateTimeToString(TDateTime value);

}  // namespace qm::platform
