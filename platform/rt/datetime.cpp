// TDateTime arithmetic on the proleptic Gregorian calendar. Whole days are
// counted from 1899-12-30; the time of day is the fraction, rounded to the
// millisecond when split into parts.
#include "platform/rt/datetime.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/rt/utf.h"

namespace qm::platform {

namespace {

// Converts dates between a day count with a fraction, calendar parts and text. DaysFromCivil and
// CivilFromDays are inverse to each other and carry the calendar rules; TryEncodeDateTime and
// DecodeDateTime add the time of day and the shift between the two day origins. Formatting and
// comparing both start from DecodeDateTime, so they see the same rounded parts. Julian values
// differ from the others only by a constant.
constexpr int64_t kMsPerDay = 86'400'000;
// Days from 1970-01-01 back to 1899-12-30.
constexpr int64_t kUnixEpochDays = 25'569;

// Days since 1970-01-01 of a civil date (valid for every int32 year).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // The year is taken to begin in March, which puts the leap day at its very end; January and
  // February therefore belong to the year before.
  y -= m <= 2;
  // Integer division truncates toward zero, so negative years are moved down first to get the
  // floor.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // From March on, month lengths follow (153 * m + 2) / 5 with March as 0: April gives 155 / 5 =
  // 31 days before it.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 Gregorian years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int32_t& y, int32_t& m, int32_t& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Leap days are taken out before dividing by 365. Day 1460, the leap day closing year 3, becomes
  // 1459 and gives 3, where a plain division would give 4.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int32_t>(yoe + era * 400 + (m <= 2));
}

bool IsLeap(int32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int32_t DaysInMonth(int32_t y, int32_t m) {
  static constexpr std::array<int32_t, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[static_cast<std::size_t>(m - 1)];
}

std::u16string Printed(const char* pattern, int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, pattern, value);
  return Utf8ToUtf16(buffer);
}

// The parts that matter at a basis, most significant first; later parts 0.
std::array<int32_t, 6> PartsAtBasis(const TDateParts& p, TTimeLinePlotbase basis) {
  std::array<int32_t, 6> all{p.year, p.month, p.day, p.hour, p.minute, p.second};
  // The numeric value of the basis is the index of the last part kept, so the order of the
  // enumerators must match the order of the parts.
  const auto kept = static_cast<std::size_t>(basis) + 1;
  for (std::size_t i = kept; i < all.size(); ++i) all[i] = 0;
  return all;
}

}  // namespace

TDateTime Now() {
  const std::time_t t = std::time(nullptr);
  return DateTimeFromUnixTime(t);
}

bool TryEncodeDateTime(const TDateParts& p, TDateTime& result) {
  // The month is tested before DaysInMonth is called, since that function indexes its table with
  // month - 1.
  if (p.year < 1 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1 ||
      p.day > DaysInMonth(p.year, p.month) || p.hour < 0 || p.hour > 23 || p.minute < 0 || p.minute > 59 ||
      p.second < 0 || p.second > 59 || p.millisecond < 0 || p.millisecond > 999)
    return false;
  const double days = static_cast<double>(DaysFromCivil(p.year, p.month, p.day) + kUnixEpochDays);
  const double ms = ((p.hour * 60.0 + p.minute) * 60.0 + p.second) * 1000.0 + p.millisecond;
  // Before the origin the fraction still counts forward from midnight.
  result = days >= 0 ? days + ms / kMsPerDay : days - ms / kMsPerDay;
  return true;
}

TDateParts DecodeDateTime(TDateTime value) {
  TDateParts parts;
  // The limit lies beyond the years 1 to 9999 on both sides and keeps the integer conversions
  // below in range. A refused value gives the default parts, 1899-12-30 at midnight.
  if (!std::isfinite(value) || std::fabs(value) > 3.0e6) return parts;
  // Truncation, not floor, matches the encoding before the origin: -1.25 splits into day -1 and
  // 0.25, which is 1899-12-29 06:00.
  double whole = std::trunc(value);
  auto ms = static_cast<int64_t>(std::llround(std::fabs(value - whole) * kMsPerDay));
  if (ms >= kMsPerDay) {
    ms -= kMsPerDay;
    whole += value >= 0 ? 1 : -1;
  }
  CivilFromDays(static_cast<int64_t>(whole) - kUnixEpochDays, parts.year, parts.month, parts.day);
  parts.hour = static_cast<int32_t>(ms / 3'600'000);
  parts.minute = static_cast<int32_t>(ms / 60'000 % 60);
  parts.second = static_cast<int32_t>(ms / 1000 % 60);
  parts.millisecond = static_cast<int32_t>(ms % 1000);
  return parts;
}

TDateTime DateTimeFromUnixTime(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  TDateParts p;
  p.year = local.tm_year + 1900;
  p.month = local.tm_mon + 1;
  p.day = local.tm_mday;
  p.hour = local.tm_hour;
  p.minute = local.tm_min;
  // A leap second can arrive as 60, which TryEncodeDateTime would refuse.
  p.second = local.tm_sec > 59 ? 59 : local.tm_sec;
  TDateTime result = 0;
  TryEncodeDateTime(p, result);
  return result;
}

double DateTimeToJulianAddingConst(TDateTime value) { return value + kJulianOffset; }
TDateTime JulianToDateTimeRemovingConst(double julian) { return julian - kJulianOffset; }

std::u16string JulianToStringRemovingConst(double julian, TTimeLinePlotbase basis) {
  static constexpr std::u16string_view kPatterns[] = {u"yyyy",          u"yyyy-mm",          u"yyyy-mm-dd",
                                                      u"yyyy-mm-dd hh", u"yyyy-mm-dd hh:nn", u"yyyy-mm-dd hh:nn:ss"};
  const auto index = static_cast<std::size_t>(basis);
  // The index test also keeps a basis beyond the table from reading past it.
  if (julian == 0.0 || index >= std::size(kPatterns)) return u"??";
  return FormatDateTime(kPatterns[index], JulianToDateTimeRemovingConst(julian));
}

int CompareJulianDates(double julian1, double julian2, TTimeLinePlotbase basis) {
  const auto a = PartsAtBasis(DecodeDateTime(JulianToDateTimeRemovingConst(julian1)), basis);
  const auto b = PartsAtBasis(DecodeDateTime(JulianToDateTimeRemovingConst(julian2)), basis);
  // Arrays compare element by element from the front, so the year decides first and each later
  // part only breaks a tie.
  return a < b ? -1 : (a == b ? 0 : 1);
}

std::u16string FormatDateTime(std::u16string_view pattern, TDateTime value) {
  const TDateParts p = DecodeDateTime(value);
  struct TToken {
    std::u16string_view text;
    const char* printf_pattern;
    int32_t part;
  };
  // The first match wins, so yyyy must stand before yy; otherwise 2024 would print as "2424".
  const TToken tokens[] = {{u"yyyy", "%04d", p.year}, {u"yy", "%02d", p.year % 100}, {u"mm", "%02d", p.month},
                           {u"dd", "%02d", p.day},     {u"hh", "%02d", p.hour},       {u"nn", "%02d", p.minute},
                           {u"ss", "%02d", p.second},  {u"zzz", "%03d", p.millisecond}};
  std::u16string out;
  // The loop header has no step because each branch advances i itself, by one character or by a
  // whole token.
  for (std::size_t i = 0; i < pattern.size();) {
    const TToken* match = nullptr;
    for (const TToken& token : tokens)
      if (pattern.substr(i, token.text.size()) == token.text) {
        match = &token;
        break;
      }
    if (match == nullptr) {
      out.push_back(pattern[i++]);
      continue;
    }
    out += Printed(match->printf_pattern, match->part);
    i += match->text.size();
  }
  return out;
}

std::u16string DateTimeToString(TDateTime value) { return FormatDateTime(u"yyyy-mm-dd hh:nn:ss", value); }

}  // namespace qm::platform
