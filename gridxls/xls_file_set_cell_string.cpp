// TGxXLSFile::SetCellString: a typed text turned into the cell value it
// stands for, with a number format that shows it the way it was typed.
//
// Thousands separators count only where they group the integer part in
// threes: "1,2" is the text it looks like, never the number 12.
#include <cmath>
#include <cstddef>

#include "gridxls/format_records.h"
#include "gridxls/xls_file.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

constexpr int32_t PercentFormat = 9;
constexpr int32_t PercentDecimalsFormat = 10;
constexpr int32_t ScientificFormat = 11;

bool IsTrimmed(char16_t c) { return c <= u' '; }

std::u16string Trim(std::u16string_view s) {
  std::size_t first = 0;
  std::size_t last = s.size();
  while (first < last && IsTrimmed(s[first])) ++first;
  while (last > first && IsTrimmed(s[last - 1])) --last;
  return std::u16string(s.substr(first, last - first));
}

std::u16string UpperAscii(std::u16string s) {
  for (char16_t& c : s)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return s;
}

bool HasNonEmptyPrefix(std::u16string_view s, std::u16string_view prefix) {
  return !prefix.empty() && s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::u16string_view s, std::u16string_view suffix) {
  return !suffix.empty() && s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// T without its thousands separators when every one of them groups the
// integer part in threes; T unchanged otherwise, so that the number
// conversion refuses it.
std::u16string WithoutThousands(const std::u16string& T, const TLocaleSettings& s) {
  const std::size_t decimal = T.find(s.DecimalSeparator);
  const std::u16string_view integer = std::u16string_view(T).substr(0, decimal);
  if (decimal != std::u16string::npos && T.find(s.ThousandSeparator, decimal) != std::u16string::npos) return T;
  if (!T.empty() && T[0] == s.ThousandSeparator) return T;
  if (integer.find(s.ThousandSeparator) == std::u16string_view::npos) return T;
  // 0-based positions len-4, len-8, ... must be separators (or the sign),
  // and a separator anywhere else is no grouping.
  const auto len = static_cast<std::ptrdiff_t>(integer.size());
  for (std::ptrdiff_t i = 0; i < len; ++i) {
    const bool groupPosition = (len - 1 - i) % 4 == 3;
    const char16_t c = integer[static_cast<std::size_t>(i)];
    if (groupPosition && c != s.ThousandSeparator && c != u'-') return T;
    if (!groupPosition && c == s.ThousandSeparator) return T;
  }
  std::u16string result;
  for (char16_t c : T)
    if (c != s.ThousandSeparator) result += c;
  return result;
}

// The number format for a currency amount: the positive part by the
// locale's currency format, then the negative part by its negative
// currency format. The units digit is always shown, so that nothing is
// shown as "$" alone and less than a unit as "$0.50", not "$.50".
std::u16string CurrencyNumberFormat(const TLocaleSettings& s, bool withDecimals) {
  std::u16string N = u"#,##0";
  if (withDecimals) N += u"." + std::u16string(s.CurrencyDecimals, u'0');
  const std::u16string& C = s.CurrencyString;
  const std::u16string sp = u"\\ ";
  std::u16string positive;
  switch (s.CurrencyFormat) {
    case 1: positive = N + C; break;
    case 2: positive = C + sp + N; break;
    case 3: positive = N + sp + C; break;
    default: positive = C + N; break;
  }
  const std::u16string red = u";[Red]";
  const std::u16string paren = u"_);[Red]\\(";
  const std::u16string close = u"\\)";
  std::u16string negative;
  switch (s.NegCurrFormat) {
    case 1: negative = red + u"-" + C + N; break;
    case 2: negative = red + C + u"-" + N; break;
    case 3: negative = red + C + N + u"-"; break;
    case 4: negative = paren + N + C + close; break;
    case 5: negative = red + u"-" + N + C; break;
    case 6: negative = red + N + u"-" + C; break;
    case 7: negative = red + N + C + u"-"; break;
    case 8: negative = red + u"-" + N + sp + C; break;
    case 9: negative = red + u"-" + C + sp + N; break;
    case 10: negative = red + N + sp + C + u"-"; break;
    case 11: negative = red + C + sp + N + u"-"; break;
    case 12: negative = red + C + sp + u"-" + N; break;
    case 13: negative = red + N + u"-" + sp + C; break;
    case 14: negative = paren + C + sp + N + close; break;
    case 15: negative = paren + N + sp + C + close; break;
    default: negative = paren + C + N + close; break;
  }
  return positive + negative;
}

}  // namespace

void TGxXLSFile::SetCellString(int32_t aRow, int32_t aCol, const std::u16string& Text,
                               std::u16string_view DateFormat, std::u16string_view TimeFormat) {
  SetCellStringFrom(aRow, aCol, Text, nullptr, DateFormat, TimeFormat);
}

void TGxXLSFile::SetCellString(int32_t aRow, int32_t aCol, const std::u16string& Text, const TGxFormat& Fm,
                               std::u16string_view DateFormat, std::u16string_view TimeFormat) {
  SetCellStringFrom(aRow, aCol, Text, &Fm, DateFormat, TimeFormat);
}

TGxFormat TGxXLSFile::StartingFormat(int32_t aRow, int32_t aCol, const TGxFormat* Fm) {
  return Fm != nullptr ? *Fm : GetFormatList(GetCellFormat(aRow, aCol));
}

void TGxXLSFile::StoreWithFormat(int32_t aRow, int32_t aCol, const TXlsVariant& Value, const TGxFormat* Fm) {
  if (Fm != nullptr) SetCellValueX(aRow, aCol, {Value, AddFormat(*Fm), false});
  else SetCellValue(aRow, aCol, Value);
}

void TGxXLSFile::SetCellStringFrom(int32_t aRow, int32_t aCol, const std::u16string& Text, const TGxFormat* Fm,
                                   std::u16string_view DateFormat, std::u16string_view TimeFormat) {
  const TLocaleSettings& s = UserFormatSettings();
  std::u16string T = Trim(Text);
  const std::size_t e = UpperAscii(T).find(u'E');
  const bool exponent = e != std::u16string::npos && e > 0;
  bool percent = false;
  bool currency = false;
  if (HasNonEmptyPrefix(T, u"%")) {
    T.erase(0, 1);
    percent = true;
  } else if (T.size() > 1 && EndsWith(T, u"%")) {
    T.pop_back();
    percent = true;
  } else if (HasNonEmptyPrefix(T, s.CurrencyString)) {
    T.erase(0, s.CurrencyString.size());
    currency = true;
  } else if (EndsWith(T, s.CurrencyString)) {
    T.erase(T.size() - s.CurrencyString.size());
    currency = true;
  }
  // Digits typed after the separator are shown, also when none stand before
  // it: "$.50" is half a dollar as much as "$0.50" is.
  const bool hasDecimals = T.find(s.DecimalSeparator) != std::u16string::npos;

  double number = 0;
  if (TryStrToFloat(WithoutThousands(T, s), s.DecimalSeparator, number)) {
    if (percent) number /= 100;
    bool built = true;
    TGxFormat F;
    try {
      F = StartingFormat(aRow, aCol, Fm);
      if (exponent) F.Format = BuiltInFormat(ScientificFormat);
      else if (percent) F.Format = BuiltInFormat(hasDecimals ? PercentDecimalsFormat : PercentFormat);
      else if (currency) F.Format = CurrencyNumberFormat(s, hasDecimals);
    } catch (const Exception&) {
      built = false;
    }
    if (built) {
      SetCellValueX(aRow, aCol, {number, AddFormat(F), false});
      return;
    }
  }

  const std::u16string upper = UpperAscii(Trim(Text));
  if (upper == u"FALSE" || upper == u"TRUE") {
    StoreWithFormat(aRow, aCol, upper == u"TRUE", Fm);
    return;
  }

  TDateTimeParse date;
  if (TryStrToDateTime(Trim(Text), date, &s, DateFormat, TimeFormat)) {
    TGxFormat F = StartingFormat(aRow, aCol, Fm);
    F.Format = date.Format;
    SetCellValueX(aRow, aCol, {TXlsDate{date.Value}, AddFormat(F), false});
    return;
  }

  StoreWithFormat(aRow, aCol, Text, Fm);
}

}  // namespace qm::gridxls
