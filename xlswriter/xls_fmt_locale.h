// The locale settings the value formatter reads: separators, date and time
// forms, names of months and days, and the currency forms. The library runs
// with one fixed record (English, United States), so that the text a value
// is shown as does not depend on the machine.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qm::xlswriter {

struct TFmtLocaleSettings {
  char16_t DecimalSeparator;
  char16_t ThousandSeparator;
  char16_t DateSeparator;
  char16_t TimeSeparator;
  // In the date-time pattern language of FmtFormatDateTime.
  std::u16string ShortDateFormat;
  std::u16string LongDateFormat;
  std::u16string ShortTimeFormat;
  std::u16string LongTimeFormat;
  std::u16string TimeAMString;
  std::u16string TimePMString;
  std::array<std::u16string, 12> ShortMonthNames;
  std::array<std::u16string, 12> LongMonthNames;
  std::array<std::u16string, 7> ShortDayNames;  // Sunday first
  std::array<std::u16string, 7> LongDayNames;
  std::u16string CurrencyString;
  uint8_t CurrencyDecimals;
  // Where symbol (S) and number (N) go: 0 SN, 1 NS, 2 S N, 3 N S.
  uint8_t CurrencyFormat;
  // 0 (SN), 1 -SN, 2 S-N, 3 SN-, 4 (NS), 5 -NS, 6 N-S, 7 NS-, 8 -N S,
  // 9 -S N, 10 N S-, 11 S N-, 12 S -N, 13 N- S, 14 (S N), 15 (N S).
  uint8_t NegCurrFormat;
};

const TFmtLocaleSettings& FmtLocale();

}  // namespace qm::xlswriter
