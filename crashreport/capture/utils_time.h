// Time texts of the crash-report library: the local zone's offset from UTC,
// durations in words ("1 day, 12 hours, 0 second") and e-mail dates
// ("Sat, 7 Mar 2026 14:05:09 +0530"). Date values are platform::TDateTime
// local times.
#pragma once

#include <string>

#include "platform/rt/datetime.h"

namespace qm::crashreport {

// Local time minus UTC at the given local time, in whole minutes (zones of
// half and quarter hours keep their minutes).
int LocalUTCOffsetMinutes(platform::TDateTime localTime);
// Local time minus UTC now, in hours, rounded.
int LocalUTCOffsetHours();

// Days, hours and minutes as "%d %s, " when not zero, then seconds always as
// "%d %s"; a word takes "s" above 1. The duration is rounded to whole seconds
// before it is split, so a difference of two date values that is one hour
// reads "1 hour, 0 second"; a negative duration reads as zero.
std::string DurationToText(double days);

// "Day, d Mon yyyy hh:mm:ss +hhmm": English day and month names, the exact
// zone offset as a sign, two hour digits and two minute digits.
std::string DateTimeToRFC822(platform::TDateTime localTime, int utcOffsetMinutes);
// The same with the local zone's offset at that time.
std::string DateTimeToRFC822(platform::TDateTime localTime);

}  // namespace qm::crashreport
