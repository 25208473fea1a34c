// The locale settings the engine formats and parses by, and the small text
// routines built on them: matching, replacing outside quotes, plain number
// parsing and the recognition of a typed date or time. Column letters are
// with the formula tokens (formula_tokens.h).
//
// Both cached settings are United States English, made from constants:
// results never depend on the machine's locale or on the C library's
// global locale.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm::gridxls {

struct TLocaleSettings {
  char16_t DecimalSeparator = u'.';
  char16_t ThousandSeparator = u',';
  char16_t DateSeparator = u'/';
  char16_t TimeSeparator = u':';
  char16_t ListSeparator = u',';
  std::u16string CurrencyString = u"$";
  // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
  uint8_t CurrencyFormat = 0;
  // 0 "($1)" .. 15 "(1 $)", the sixteen negative currency layouts.
  uint8_t NegCurrFormat = 0;
  uint8_t CurrencyDecimals = 2;
  std::u16string ShortDateFormat = u"M/d/yyyy";
  std::u16string LongDateFormat = u"dddd, MMMM d, yyyy";
  std::u16string TimeAMString = u"AM";
  std::u16string TimePMString = u"PM";
  std::u16string ShortTimeFormat = u"h:mm AMPM";
  std::u16string LongTimeFormat = u"h:mm:ss AMPM";
  std::array<std::u16string, 12> ShortMonthNames;
  std::array<std::u16string, 12> LongMonthNames;
  std::array<std::u16string, 7> ShortDayNames;  // Sunday first
  std::array<std::u16string, 7> LongDayNames;
};

// The settings of "en-US".
const TLocaleSettings& EnUsFormatSettings();
// The user's settings; in this system the same as "en-US", so that files
// come out the same on every machine.
const TLocaleSettings& UserFormatSettings();

// Empty AM and PM strings become "AM" and "PM".
void EnsureAmPm(TLocaleSettings& Settings);

// Text holds Sub at the 1-based position Pos.
bool MatchesAt(std::u16string_view Sub, std::u16string_view Text, int32_t Pos);

// Every Old outside double-quoted parts, compared upper-cased, becomes New.
std::u16string ReplaceOutsideQuotes(std::u16string_view Text, std::u16string_view Old, std::u16string_view New);

// True when the whole text is a decimal number with the given decimal
// separator: an optional sign, digits with at most one separator, and an
// optional exponent. No blanks, no thousands separators, no "inf" or "nan".
bool TryStrToFloat(std::u16string_view Text, char16_t DecimalSeparator, double& Value);
// The same with ".".
bool TryStrToFloatPlain(std::u16string_view Text, double& Value);

// Recognises a date, a time or both typed as text ("5/1/2024",
// "2024-05-01", "12:30", "12:30:15 PM", "5/1/2024 12:30") and gives the
// value as days since 1899-12-30 and the number format that shows what
// was recognised: DateFormat (or the short date format), a blank, and
// TimeFormat (or the short time format with "AMPM" as "AM/PM").
struct TDateTimeParse {
  double Value = 0;
  std::u16string Format;
  bool HasDate = false;
  bool HasTime = false;
};
bool TryStrToDateTime(std::u16string_view Text, TDateTimeParse& Result, const TLocaleSettings* Settings = nullptr,
                      std::u16string_view DateFormat = {}, std::u16string_view TimeFormat = {});

}  // namespace qm::gridxls
