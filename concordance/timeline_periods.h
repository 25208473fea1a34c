// Period arithmetic of time lines on Julian dates (the form file names'
// dates are kept in): the period a date falls in at a basis (year, month,
// day, hour, minute, second), numbered so that consecutive periods have
// consecutive numbers.
#pragma once

#include <cstdint>

#include "platform/rt/types.h"

namespace qm::concordance {

using platform::TTimeLinePlotbase;

// The calendar year of a Julian date (proleptic Gregorian; year 0 exists).
int64_t YearOfJulian(double julian);
// The running number of the period julian falls in.
int64_t PeriodIndex(double julian, TTimeLinePlotbase basis);
// The first instant of julian's period.
double StartOfPeriod(double julian, TTimeLinePlotbase basis);
// The first instant of the period after julian's.
double EndOfPeriod(double julian, TTimeLinePlotbase basis);
// Periods from start's period to the one before end (end as EndOfPeriod
// gives it); at least 0.
int32_t PeriodsBetween(double start, double end, TTimeLinePlotbase basis);
// 0 for a date in start's period, 1 for the next, and so on (negative
// before it).
int64_t PeriodNumberFor(double start, double julian, TTimeLinePlotbase basis);

}  // namespace qm::concordance
