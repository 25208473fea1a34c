// Dates and times as text for the value formatter, in the date-time
// pattern language of the library (letters in either case):
//   d dd          day of the month, without / with a leading zero
//   ddd dddd      short / long day name; ddddd the short date form,
//                 dddddd the long date form
//   m mm mmm mmmm month number, without / with a leading zero, short /
//                 long month name; after an hour, m and mm are minutes
//   yy yyyy       two-digit / four-digit year
//   h hh          hour; 12-hour when the pattern holds am/pm, a/p or ampm
//   n nn          minutes;  s ss  seconds
//   z zzz         milliseconds, without / with leading zeros
//   t tt          the short / long time form;  c  short date and long time
//   am/pm a/p     the half of the day in the pattern's case
//   ampm          the locale's morning and afternoon texts
//   / :           the locale's date and time separators
//   "..." '...'   literal text
// Every other character is copied.
#pragma once

#include <string>
#include <string_view>

#include "platform/rt/datetime.h"

namespace qm::xlswriter {

// False for values outside 0001-01-01 .. 9999-12-31 and for NaN, which no
// date stands for.
bool FmtIsValidDateTime(platform::TDateTime Value);

// Value must be valid (FmtIsValidDateTime).
std::u16string FmtFormatDateTime(std::u16string_view Pattern, platform::TDateTime Value);

}  // namespace qm::xlswriter
