// Float and date-time formatting by pattern.
#include "gridxls/number_format_runtime.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "gridxls/ascii_chars.h"
#include "platform/rt/datetime.h"

namespace qm::gridxls {

namespace {

// Formats a number or a date serial by a pattern, with separators and names taken from the
// settings passed in. FormatFloatPattern parses its pattern into a TFloatPattern, turns the
// magnitude into digits through FixedDigits or ScientificDigits, and then puts the sign and the
// literals around them. FormatDateTimePattern decodes the value once and works through runs of the
// same letter, calling itself for the codes that stand for a whole format of the settings. Nothing
// is kept between calls.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

std::u16string Ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::u16string Padded(int64_t value, int digits) {
  std::u16string text = Ascii(std::to_string(value));
  while (static_cast<int>(text.size()) < digits) text.insert(text.begin(), u'0');
  return text;
}

// Literals before the first digit placeholder or decimal point collect in Prefix and all later
// ones in Suffix.
struct TFloatPattern {
  std::u16string Prefix;
  std::u16string Suffix;
  int MinInteger = 0;
  int MinDecimals = 0;
  int MaxDecimals = 0;
  bool Thousands = false;
  bool Scientific = false;
  char16_t ExponentSign = u'+';
  int ExponentDigits = 0;
  bool HasDigits = false;
};

// For example "#,##0.0#" gives MinInteger 1, MinDecimals 1, MaxDecimals 2 and Thousands. A "#"
// before the point sets HasDigits but asks for no digit of its own.
TFloatPattern ParseFloatPattern(std::u16string_view f) {
  TFloatPattern p;
  bool afterPoint = false;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const char16_t c = f[i];
    std::u16string& literal = p.HasDigits ? p.Suffix : p.Prefix;
    if (c == u'"' || c == u'\'') {
      const std::size_t end = f.find(c, i + 1);
      literal += f.substr(i + 1, (end == std::u16string_view::npos ? f.size() : end) - i - 1);
      i = end == std::u16string_view::npos ? f.size() : end;
    } else if (p.HasDigits && !p.Scientific && (c == u'E' || c == u'e') && i + 1 < f.size() &&
               (f[i + 1] == u'+' || f[i + 1] == u'-')) {
      p.Scientific = true;
      p.ExponentSign = f[i + 1];
      i += 2;
      while (i < f.size() && f[i] == u'0') {
        ++p.ExponentDigits;
        ++i;
      }
      // Offsets the loop's own increment, which would skip the character after the exponent's
      // zeros.
      --i;
    } else if ((c == u'0' || c == u'#') && !p.Scientific) {
      p.HasDigits = true;
      if (afterPoint) {
        ++p.MaxDecimals;
        // A 0 makes every place up to its own mandatory, so "0.0#0" always shows three decimals.
        if (c == u'0') p.MinDecimals = p.MaxDecimals;
      } else if (c == u'0') {
        ++p.MinInteger;
      }
    } else if (c == u'.' && !afterPoint && !p.Scientific) {
      afterPoint = true;
      // Its place among the digits does not matter. A comma before the first placeholder is
      // literal.
      p.HasDigits = true;
    } else if (c == u',' && !p.Scientific && p.HasDigits) {
      p.Thousands = true;
    } else {
      literal += c;
    }
  }
  return p;
}

std::u16string Grouped(const std::string& digits, char16_t separator) {
  std::u16string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // Counts from the right: "1234567" gets separators before its 2nd and 5th digits and becomes
    // 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += static_cast<char16_t>(digits[i]);
  }
  return out;
}

std::u16string FixedDigits(double magnitude, const TFloatPattern& p, const TLocaleSettings& s) {
  // The largest double has 309 integer digits, which leaves room for 89 decimals; snprintf cuts
  // off anything beyond.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", p.MaxDecimals, magnitude);
  std::string text = buffer;
  std::string integer = text.substr(0, text.find('.'));
  std::string fraction = text.find('.') == std::string::npos ? "" : text.substr(text.find('.') + 1);
  // Removes only the optional zeros: 1.5 under "0.0##" is printed as 1.500 and cut back to 1.5.
  while (static_cast<int>(fraction.size()) > p.MinDecimals && !fraction.empty() && fraction.back() == '0')
    fraction.pop_back();
  // Without a 0 before the point, the lone zero goes: 0.5 under "#.##" shows ".5".
  if (integer == "0" && p.MinInteger == 0) integer.clear();
  while (static_cast<int>(integer.size()) < p.MinInteger) integer.insert(integer.begin(), '0');
  // Grouping follows the padding so that added zeros are grouped too: 12 under "0,000" gives
  // "0,012".
  std::u16string out = p.Thousands ? Grouped(integer, s.ThousandSeparator) : Ascii(integer);
  if (!fraction.empty()) out += s.DecimalSeparator + Ascii(fraction);
  return out;
}

std::u16string ScientificDigits(double magnitude, const TFloatPattern& p, const TLocaleSettings& s) {
  // Zero has no logarithm, so it takes exponent 0 directly.
  int exponent = magnitude == 0 ? 0 : static_cast<int>(std::floor(std::log10(magnitude)));
  double mantissa = magnitude == 0 ? 0 : magnitude / std::pow(10.0, exponent);
  // Rounding can carry the mantissa up to 10: 9.996 under "0.00E+00" would show 10.00E+00.
  // Dividing it by 10 and raising the exponent gives 1.00E+01.
  if (std::round(mantissa * std::pow(10.0, p.MaxDecimals)) >= 10 * std::pow(10.0, p.MaxDecimals)) {
    mantissa /= 10;
    ++exponent;
  }
  TFloatPattern mantissaPattern = p;
  mantissaPattern.Thousands = false;
  // Keeps one digit before the point, so that zero still shows a 0 under a pattern that starts
  // with "#".
  mantissaPattern.MinInteger = std::max(1, p.MinInteger);
  std::u16string out = FixedDigits(mantissa, mantissaPattern, s);
  out += u'E';
  // "E-" shows a sign for negative exponents only, "E+" for both kinds.
  if (exponent < 0) out += u'-';
  else if (p.ExponentSign == u'+') out += u'+';
  out += Padded(std::abs(exponent), p.ExponentDigits);
  return out;
}

}  // namespace

std::u16string FormatFloatPattern(std::u16string_view Format, double Value, const TLocaleSettings& Settings) {
  const TFloatPattern p = ParseFloatPattern(Format);
  // A pattern of literals alone shows neither the value nor its sign. The hyphens between date
  // runs come out this way.
  if (!p.HasDigits) return p.Prefix + p.Suffix;
  const std::u16string digits = p.Scientific ? ScientificDigits(std::fabs(Value), p, Settings)
                                             : FixedDigits(std::fabs(Value), p, Settings);
  // A negative number that rounds to zero loses its sign: -0.001 under "0.00" shows "0.00".
  bool allZero = true;
  for (char16_t c : digits)
    if (c >= u'1' && c <= u'9') allZero = false;
  const std::u16string sign = Value < 0 && !allZero ? u"-" : u"";
  return sign + p.Prefix + digits + p.Suffix;
}

std::optional<std::u16string> FormatDateTimePattern(std::u16string_view Format, double Value,
                                                    const TLocaleSettings& Settings, bool TwelveHour) {
  // Also what lets the nested calls below be dereferenced unchecked: they get the same Value, so
  // they pass this test too.
  if (!std::isfinite(Value) || Value < -693593 || Value >= 2958466) return std::nullopt;
  // Round to the millisecond so that 0.75 is 18:00, not 17:59:59.999.
  const platform::TDateParts d = platform::DecodeDateTime(std::round(Value * 86400000.0) / 86400000.0);
  const std::u16string upper = [&] {
    std::u16string u(Format);
    for (char16_t& c : u) c = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
    return u;
  }();
  const bool twelveHour = TwelveHour || upper.find(u"AMPM") != std::u16string::npos;
  // Serial 1 is a Sunday: (1 + 6) mod 7 is 0. The second fmod brings negative serials into 0 to 6:
  // -7 gives -1, then 6, a Saturday.
  const int dayOfWeek = static_cast<int>(std::fmod(std::fmod(std::floor(Value) + 6, 7) + 7, 7));  // 0 Sunday

  std::u16string out;
  // An m after an hour means minutes.
  bool afterHour = false;
  for (std::size_t i = 0; i < Format.size();) {
    const char16_t c = Lower(Format[i]);
    std::size_t run = 1;
    while (i + run < Format.size() && Lower(Format[i + run]) == c) ++run;
    if (upper.compare(i, 4, u"AMPM") == 0) {
      out += d.hour < 12 ? Settings.TimeAMString : Settings.TimePMString;
      i += 4;
      continue;
    }
    if (c == u'"' || c == u'\'') {
      const std::size_t end = Format.find(Format[i], i + 1);
      out += Format.substr(i + 1, (end == std::u16string_view::npos ? Format.size() : end) - i - 1);
      i = end == std::u16string_view::npos ? Format.size() : end + 1;
      // Skips the update of afterHour at the end of the loop, so in "h'x'mm" the m still means
      // minutes.
      continue;
    }
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int hour = twelveHour ? (d.hour % 12 == 0 ? 12 : d.hour % 12) : d.hour;
    switch (c) {
      // One or two letters give the day number, three or four the day's name, five the short date
      // format and more the long one. A nested format goes by its own AMPM, as TwelveHour is not
      // passed on.
      case u'd':
        if (run == 1 || run == 2) out += Padded(d.day, static_cast<int>(run));
        else if (run == 3) out += Settings.ShortDayNames[dayOfWeek];
        else if (run == 4) out += Settings.LongDayNames[dayOfWeek];
        else out += *FormatDateTimePattern(run == 5 ? Settings.ShortDateFormat : Settings.LongDateFormat, Value,
                                           Settings);
        break;
      case u'm':
        if (afterHour && run <= 2) out += Padded(d.minute, static_cast<int>(run));
        else if (run <= 2) out += Padded(d.month, static_cast<int>(run));
        else if (run == 3) out += Settings.ShortMonthNames[d.month - 1];
        else out += Settings.LongMonthNames[d.month - 1];
        break;
      case u'y': out += run <= 2 ? Padded(d.year % 100, 2) : Padded(d.year, 4); break;
      case u'h': out += Padded(hour, run >= 2 ? 2 : 1); break;
      case u'n': out += Padded(d.minute, run >= 2 ? 2 : 1); break;
      case u's': out += Padded(d.second, run >= 2 ? 2 : 1); break;
      case u't':
        out += *FormatDateTimePattern(run == 1 ? Settings.ShortTimeFormat : Settings.LongTimeFormat, Value, Settings);
        break;
      case u'c':
        out += *FormatDateTimePattern(Settings.ShortDateFormat + u" " + Settings.LongTimeFormat, Value, Settings);
        break;
      case u'/': out += std::u16string(run, Settings.DateSeparator); break;
      case u':': out += std::u16string(run, Settings.TimeSeparator); break;
      default: out += Format.substr(i, run); break;
    }
    // Only another letter ends the reach of an hour. The colon in "h:mm" leaves it in force, while
    // in "h:ss m" the s ends it and m is the month.
    if (c == u'h') afterHour = true;
    else if (IsAsciiLetter(c)) afterHour = false;
    i += run;
  }
  return out;
}

}  // namespace qm::gridxls
