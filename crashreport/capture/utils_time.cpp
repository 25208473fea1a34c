// Zone offsets, durations in words and e-mail dates.
#include "crashreport/capture/utils_time.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace qm::crashreport {
namespace {

// Turns date values, which count days with the time of day as fraction, into texts for reports and
// mail. The C library supplies the zone offset that applied at the given local time, so daylight
// saving follows that date and not today's. DateTimeToRFC822 without an offset looks it up this
// way and passes it to the full form. Day and month names come from fixed English tables because
// mail dates must not follow the locale.
constexpr const char* kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// 1899-12-30, day 0 of a date value, was a Saturday.
int DayOfWeek(platform::TDateTime value) {
  const long long day = static_cast<long long>(std::floor(value));
  // Adding 7 after the first remainder keeps the index in 0 to 6 for dates before day 0 too. Day 0
  // gives 6 (Sat), day 1 gives 0 (Sun) and day -7 gives 6 again.
  return static_cast<int>(((day + 6) % 7 + 7) % 7);
}

std::string CountedWord(long long count, const char* word, bool last) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, last ? "%lld %s%s" : "%lld %s%s, ", count, word,
                count > 1 ? "s" : "");
  return buffer;
}

}  // namespace

int LocalUTCOffsetMinutes(platform::TDateTime localTime) {
  const platform::TDateParts parts = platform::DecodeDateTime(localTime);
  std::tm fields{};
  fields.tm_year = parts.year - 1900;
  fields.tm_mon = parts.month - 1;
  fields.tm_mday = parts.day;
  fields.tm_hour = parts.hour;
  fields.tm_min = parts.minute;
  fields.tm_sec = parts.second;
  // A negative value makes mktime work out whether daylight saving applies; 0 would claim standard
  // time.
  fields.tm_isdst = -1;
  const std::time_t t = std::mktime(&fields);
  std::tm local{};
  if (t == static_cast<std::time_t>(-1) || localtime_r(&t, &local) == nullptr) return 0;
  return static_cast<int>(local.tm_gmtoff / 60);
}

int LocalUTCOffsetHours() {
  // Halves round away from zero: 330 minutes give 6 hours and -210 give -4.
  return static_cast<int>(std::lround(LocalUTCOffsetMinutes(platform::Now()) / 60.0));
}

std::string DurationToText(double days) {
  // Rounding to whole seconds before splitting means no part can round up to 60. Infinite,
  // undefined and negative durations count as 0. For example, 0.0425 days are 3672 seconds, or "1
  // hour, 1 minute, 12 seconds".
  long long seconds = std::isfinite(days) && days > 0 ? std::llround(days * 86400.0) : 0;
  const long long wholeDays = seconds / 86400;
  seconds %= 86400;
  const long long hours = seconds / 3600;
  seconds %= 3600;
  const long long minutes = seconds / 60;
  seconds %= 60;
  std::string text;
  if (wholeDays != 0) text += CountedWord(wholeDays, "day", false);
  if (hours != 0) text += CountedWord(hours, "hour", false);
  if (minutes != 0) text += CountedWord(minutes, "minute", false);
  return text + CountedWord(seconds, "second", true);
}

std::string DateTimeToRFC822(platform::TDateTime localTime, int utcOffsetMinutes) {
  const platform::TDateParts parts = platform::DecodeDateTime(localTime);
  // The sign is printed separately, so hours and minutes must both be positive: -210 gives
  // "-0330".
  const int offset = std::abs(utcOffsetMinutes);
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%s, %d %s %d %02d:%02d:%02d %c%02d%02d",
                kDayNames[DayOfWeek(localTime)], parts.day,
                kMonthNames[(parts.month - 1) % 12], parts.year, parts.hour, parts.minute,
                parts.second, utcOffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return buffer;
}

std::string DateTimeToRFC822(platform::TDateTime localTime) {
  return DateTimeToRFC822(localTime, LocalUTCOffsetMinutes(localTime));
}

}  // namespace qm::crashreport
