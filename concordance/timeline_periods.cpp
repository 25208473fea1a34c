// Periods of Julian dates, on whole milliseconds so that a date on a
// period's edge never falls into the period before it by rounding.
#include "concordance/timeline_periods.h"

#include <algorithm>
#include <cmath>

#include "platform/rt/datetime.h"

namespace qm::concordance {

namespace {

// Dates become whole milliseconds since 1970, then one running number per period, and a number can
// be turned back into the instant its period begins. PeriodIndex is the centre: start, end,
// distance and relative number are all built on it, so they agree about edges. Years and months go
// through the civil calendar because their lengths vary, while the shorter bases divide by a fixed
// length.
constexpr int64_t kMillisecondsPerDay = 86400000;
// Days from 0000-03-01 to 1970-01-01 in the civil-date algorithm below, and
// the Julian day number of 1970-01-01 00:00.
constexpr int64_t kDaysFromEraStartTo1970 = 719468;
constexpr double kJulianOf1970 = 2440587.5;

struct TCivilDate {
  int64_t year;
  int64_t month;  // 1..12
};

// Rounds toward minus infinity where C++ division truncates toward zero, so an instant before 1970
// gets the lower period: -1 ms falls in day -1, not day 0. b must not be zero.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Milliseconds since 1970-01-01 00:00.
int64_t MillisecondsOf(double julian) {
  // Near 2.4 million days a double resolves about 40 microseconds, so rounding to the nearest
  // millisecond recovers the intended one.
  return static_cast<int64_t>(std::llround((julian - kJulianOf1970) * static_cast<double>(kMillisecondsPerDay)));
}

double JulianOfMilliseconds(int64_t ms) {
  return kJulianOf1970 + static_cast<double>(ms) / static_cast<double>(kMillisecondsPerDay);
}

TCivilDate CivilFromDays(int64_t days) {
  // Years are counted from 1 March, which puts the leap day last. For day 0: z 719468, era 4, doe
  // 135080, yoe 369, doy 306, mp 10, hence January 1970.
  const int64_t z = days + kDaysFromEraStartTo1970;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  return {yoe + era * 400 + (month <= 2 ? 1 : 0), month};
}

int64_t DaysFromCivil(int64_t year, int64_t month) {
  year -= month <= 2 ? 1 : 0;
  const int64_t era = FloorDiv(year, 400);
  const int64_t yoe = year - era * 400;
  // Days from 1 March to the first of the month; January gives (153 * 10 + 2) / 5 = 306.
  const int64_t doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - kDaysFromEraStartTo1970;
}

int64_t MillisecondsPerPeriod(TTimeLinePlotbase basis) {
  switch (basis) {
    case TTimeLinePlotbase::Hour: return 3600000;
    case TTimeLinePlotbase::Minute: return 60000;
    case TTimeLinePlotbase::Second: return 1000;
    default: return kMillisecondsPerDay;
  }
}

// The first millisecond of period index at basis.
int64_t StartOfIndex(int64_t index, TTimeLinePlotbase basis) {
  switch (basis) {
    case TTimeLinePlotbase::Year: return DaysFromCivil(index, 1) * kMillisecondsPerDay;
    // Undoes year * 12 + month - 1: 23641 gives year 1970, month 2. FloorDiv keeps the month in
    // 1..12 for negative indexes too.
    case TTimeLinePlotbase::Month: return DaysFromCivil(FloorDiv(index, 12), index - FloorDiv(index, 12) * 12 + 1) * kMillisecondsPerDay;
    default: return index * MillisecondsPerPeriod(basis);
  }
}

}  // namespace

int64_t YearOfJulian(double julian) { return CivilFromDays(FloorDiv(MillisecondsOf(julian), kMillisecondsPerDay)).year; }

int64_t PeriodIndex(double julian, TTimeLinePlotbase basis) {
  const int64_t ms = MillisecondsOf(julian);
  const TCivilDate date = CivilFromDays(FloorDiv(ms, kMillisecondsPerDay));
  switch (basis) {
    case TTimeLinePlotbase::Year: return date.year;
    case TTimeLinePlotbase::Month: return date.year * 12 + date.month - 1;
    default: return FloorDiv(ms, MillisecondsPerPeriod(basis));
  }
}

double StartOfPeriod(double julian, TTimeLinePlotbase basis) {
  return JulianOfMilliseconds(StartOfIndex(PeriodIndex(julian, basis), basis));
}

double EndOfPeriod(double julian, TTimeLinePlotbase basis) {
  return JulianOfMilliseconds(StartOfIndex(PeriodIndex(julian, basis) + 1, basis));
}

int32_t PeriodsBetween(double start, double end, TTimeLinePlotbase basis) {
  // end is an exclusive edge, so nothing is added: 1 March to 1 June is 3 months. Seconds over
  // more than about 68 years are held at INT32_MAX.
  const int64_t n = PeriodIndex(end, basis) - PeriodIndex(start, basis);
  return static_cast<int32_t>(std::clamp<int64_t>(n, 0, INT32_MAX));
}

int64_t PeriodNumberFor(double start, double julian, TTimeLinePlotbase basis) {
  return PeriodIndex(julian, basis) - PeriodIndex(start, basis);
}

}  // namespace qm::concordance
