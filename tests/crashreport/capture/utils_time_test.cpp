// Durations in words and e-mail dates with exact zone offsets.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include "crashreport/capture/utils_time.h"

namespace qm::crashreport {
namespace {

struct TDurationCase {
  double days;
  const char* text;
};

TEST(UtilsTime, DurationToText) {
  // Durations are in days, so 1.5 is one day and twelve hours. Parts that are zero are left out
  // except the seconds, which close every text. The value has to be rounded to whole seconds:
  // cutting it off would turn the nearly one hour below into 59 minutes and 59 seconds. A negative
  // duration counts as zero.
  const TDurationCase cases[] = {
      {1.5, "1 day, 12 hours, 0 second"},
      {2.0, "2 days, 0 second"},
      {0.0, "0 second"},
      {1.0 / 86400, "1 second"},
      {(3 * 3600 + 60 + 2) / 86400.0, "3 hours, 1 minute, 2 seconds"},
      // a difference of date values that is one hour, less a rounding error
      {(45000.123456789 + 1.0 / 24) - 45000.123456789, "1 hour, 0 second"},
      {-1.0, "0 second"},
  };
  for (const TDurationCase& c : cases) EXPECT_EQ(DurationToText(c.days), c.text) << c.days;
}

struct TRfc822Case {
  int offsetMinutes;
  const char* text;
};

TEST(UtilsTime, DateTimeToRFC822WithExactZones) {
  platform::TDateTime when = 0;
  ASSERT_TRUE(platform::TryEncodeDateTime({2026, 3, 7, 14, 5, 9, 0}, when));
  // The offset is only printed and does not shift the clock time. It is split into hours and
  // minutes: 765 is 12 * 60 + 45, giving +1245. The sign belongs to the whole, so -210 gives
  // -0330.
  const TRfc822Case cases[] = {
      {300, "Sat, 7 Mar 2026 14:05:09 +0500"},
      {-600, "Sat, 7 Mar 2026 14:05:09 -1000"},
      {330, "Sat, 7 Mar 2026 14:05:09 +0530"},
      {-210, "Sat, 7 Mar 2026 14:05:09 -0330"},
      {0, "Sat, 7 Mar 2026 14:05:09 +0000"},
      {765, "Sat, 7 Mar 2026 14:05:09 +1245"},
  };
  for (const TRfc822Case& c : cases) EXPECT_EQ(DateTimeToRFC822(when, c.offsetMinutes), c.text);
}

TEST(UtilsTime, DayNamesFollowTheCalendar) {
  platform::TDateTime when = 0;
  ASSERT_TRUE(platform::TryEncodeDateTime({2024, 12, 29, 0, 0, 0, 0}, when));
  EXPECT_EQ(DateTimeToRFC822(when, 0), "Sun, 29 Dec 2024 00:00:00 +0000");
  // One second before midnight must still be Saturday the 30th; rounding the time may not carry it
  // into the next day.
  ASSERT_TRUE(platform::TryEncodeDateTime({1899, 12, 30, 23, 59, 59, 0}, when));
  EXPECT_EQ(DateTimeToRFC822(when, 0), "Sat, 30 Dec 1899 23:59:59 +0000");
}

TEST(UtilsTime, LocalZoneKeepsItsMinutes) {
  // POSIX zone texts count westward, so QMT-5:30 lies east of UTC and gives +330 minutes, while
  // QMT+10 gives -600. The call to tzset makes the C library take up the changed variable.
  setenv("TZ", "QMT-5:30", 1);
  tzset();
  platform::TDateTime when = 0;
  ASSERT_TRUE(platform::TryEncodeDateTime({2026, 7, 1, 12, 0, 0, 0}, when));
  EXPECT_EQ(LocalUTCOffsetMinutes(when), 330);
  // Without an offset argument, the local zone's offset is used, including its half hour.
  EXPECT_EQ(DateTimeToRFC822(when), "Wed, 1 Jul 2026 12:00:00 +0530");
  setenv("TZ", "QMT+10", 1);
  tzset();
  EXPECT_EQ(LocalUTCOffsetMinutes(when), -600);
  EXPECT_EQ(LocalUTCOffsetHours(), -10);
}

}  // namespace
}  // namespace qm::crashreport
