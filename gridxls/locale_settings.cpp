// Locale settings and the text routines on them.
#include "gridxls/locale_settings.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "gridxls/ascii_chars.h"
#include "platform/rt/datetime.h"

namespace qm::gridxls {

namespace {

// Supplies the fixed en-US settings and parses typed numbers, dates and times with hand-written
// ASCII routines, so no C locale is consulted. TryStrToDateTime is the main path: it cuts the text
// at blanks, hands tokens holding the time separator to TakeHalfDay and ParseTime and the others
// to ParseDate, then adds the day number and the day fraction. The parsers report failure through
// an empty optional, which ends the recognition. The settings are built once and shared by
// reference; this builder fills in just the name tables, since the other fields have defaults.
TLocaleSettings MakeEnUs() {
  TLocaleSettings s;
  s.ShortMonthNames = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                       u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  s.LongMonthNames = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                      u"July",    u"August",   u"September", u"October", u"November", u"December"};
  s.ShortDayNames = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  s.LongDayNames = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
  return s;
}

char16_t UpperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool IsBlankChar(char16_t c) { return c == u' ' || c == u'\t'; }

// The limit of 9 digits keeps ToInt from overflowing: 999999999 still fits in 32 bits, while ten
// digits might not. Empty parts fail too, which is how "5//2024" is refused.
bool AllDigits(std::u16string_view s) {
  if (s.empty() || s.size() > 9) return false;
  for (char16_t c : s)
    if (!IsAsciiDigit(c)) return false;
  return true;
}

// Expects text that AllDigits has accepted; it checks neither the characters nor the range itself.
int32_t ToInt(std::u16string_view digits) {
  int32_t v = 0;
  for (char16_t c : digits) v = v * 10 + (c - u'0');
  return v;
}

std::vector<std::u16string_view> Split(std::u16string_view s, char16_t sep) {
  std::vector<std::u16string_view> parts;
  std::size_t start = 0;
  // The index runs one past the last character so that the final part is pushed as well. Empty
  // parts are kept: "5//2024" gives "5", "" and "2024", and an empty text gives one empty part.
  for (std::size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == sep) {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// Folds a-z alone; other letters must match exactly.
bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

// Month/day/year or year-month-day (a four-digit first part); two-digit
// years 00-29 are 20xx, 30-99 19xx.
std::optional<double> ParseDate(std::u16string_view token, char16_t dateSeparator) {
  // A hyphen anywhere in the token overrides the locale's separator, so "2024-05-01" is read even
  // where dates are written with "/".
  const char16_t sep = token.find(u'-') != std::u16string_view::npos ? u'-' : dateSeparator;
  const std::vector<std::u16string_view> parts = Split(token, sep);
  if (parts.size() != 3) return std::nullopt;
  for (std::u16string_view p : parts)
    if (!AllDigits(p)) return std::nullopt;
  platform::TDateParts date;
  // The length of the first part decides the order, whichever separator was used: "2024/05/01" is
  // also read as year, month, day.
  if (parts[0].size() == 4) {
    date.year = ToInt(parts[0]);
    date.month = ToInt(parts[1]);
    date.day = ToInt(parts[2]);
  } else {
    date.month = ToInt(parts[0]);
    date.day = ToInt(parts[1]);
    date.year = ToInt(parts[2]);
    // Goes by the number of digits typed, not by the value: "24" becomes 2024 and "30" becomes
    // 1930, but "024" stays year 24.
    if (parts[2].size() <= 2) date.year += date.year < 30 ? 2000 : 1900;
  }
  date.hour = date.minute = date.second = 0;
  platform::TDateTime value = 0;
  // The parts have been checked only for being digits; a month or day that does not exist is left
  // for the encoder to refuse.
  if (!platform::TryEncodeDateTime(date, value)) return std::nullopt;
  return value;
}

enum class THalfDay { None, AM, PM };

// H:MM or H:MM:SS, hours 1-12 with AM or PM, else 0-23.
std::optional<double> ParseTime(std::u16string_view token, char16_t timeSeparator, THalfDay half) {
  const std::vector<std::u16string_view> parts = Split(token, timeSeparator);
  if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
  for (std::u16string_view p : parts)
    if (!AllDigits(p)) return std::nullopt;
  int32_t hour = ToInt(parts[0]);
  const int32_t minute = ToInt(parts[1]);
  const int32_t second = parts.size() == 3 ? ToInt(parts[2]) : 0;
  if (minute > 59 || second > 59) return std::nullopt;
  if (half == THalfDay::None) {
    if (hour > 23) return std::nullopt;
  } else {
    if (hour < 1 || hour > 12) return std::nullopt;
    // The remainder turns 12 into 0 before the afternoon is added: 12 AM gives 0, 12 PM gives 12
    // and 1 PM gives 13.
    hour = (hour % 12) + (half == THalfDay::PM ? 12 : 0);
  }
  // The result is a fraction of a day: 12:30 is 45000 seconds of 86400, about 0.5208.
  return (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

// Splits "12:30PM" into the time and its half of the day.
THalfDay TakeHalfDay(std::u16string_view& token, const TLocaleSettings& s) {
  for (const auto& [text, half] : {std::pair{std::u16string_view(s.TimeAMString), THalfDay::AM},
                                   std::pair{std::u16string_view(s.TimePMString), THalfDay::PM}}) {
    // An empty marker has to be skipped, because it would match the end of every token and turn
    // plain 24-hour times into AM times.
    if (text.empty() || token.size() < text.size()) continue;
    if (EqualsIgnoringCase(token.substr(token.size() - text.size()), text)) {
      // Shortens the caller's view, so the caller goes on with the bare time, or with an empty
      // view when the token was the marker alone.
      token.remove_suffix(text.size());
      return half;
    }
  }
  return THalfDay::None;
}

}  // namespace

const TLocaleSettings& EnUsFormatSettings() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const TLocaleSettings settings = MakeEnUs();
  return settings;
}

const TLocaleSettings& UserFormatSettings() { return EnUsFormatSettings(); }

void EnsureAmPm(TLocaleSettings& Settings) {
  if (Settings.TimeAMString.empty()) Settings.TimeAMString = u"AM";
  if (Settings.TimePMString.empty()) Settings.TimePMString = u"PM";
}

bool MatchesAt(std::u16string_view Sub, std::u16string_view Text, int32_t Pos) {
  // Pos is tested before the subtraction, so the unsigned cast never sees a negative number. An
  // empty Sub matches up to one position past the end.
  if (Pos < 1 || static_cast<std::size_t>(Pos - 1) + Sub.size() > Text.size()) return false;
  return Text.substr(static_cast<std::size_t>(Pos - 1), Sub.size()) == Sub;
}

std::u16string ReplaceOutsideQuotes(std::u16string_view Text, std::u16string_view Old, std::u16string_view New) {
  std::u16string result;
  bool quoted = false;
  std::size_t i = 0;
  while (i < Text.size()) {
    if (Text[i] == u'"') {
      // A quote that is never closed protects the rest of the text.
      quoted = !quoted;
      result += Text[i++];
      continue;
    }
    // An empty Old must not match: it would add New without moving on, and the loop would never
    // end. Inserted text is not searched again, so New may contain Old.
    if (!quoted && !Old.empty() && i + Old.size() <= Text.size() &&
        EqualsIgnoringCase(Text.substr(i, Old.size()), Old)) {
      result += New;
      i += Old.size();
      continue;
    }
    result += Text[i++];
  }
  return result;
}

bool TryStrToFloat(std::u16string_view Text, char16_t DecimalSeparator, double& Value) {
  Value = 0;
  std::string ascii;
  std::size_t i = 0;
  if (i < Text.size() && (Text[i] == u'-' || Text[i] == u'+')) {
    // Only a minus is copied, because std::from_chars does not accept a leading plus.
    if (Text[i] == u'-') ascii += '-';
    ++i;
  }
  bool mantissaDigit = false;
  bool seenSeparator = false;
  for (; i < Text.size(); ++i) {
    const char16_t c = Text[i];
    if (IsAsciiDigit(c)) {
      ascii += static_cast<char>(c);
      mantissaDigit = true;
    } else if (c == DecimalSeparator && !seenSeparator) {
      // The locale's separator is rewritten as ".", the one std::from_chars reads: with a comma as
      // separator, "1,5" is parsed as "1.5". A second separator ends the mantissa and makes the
      // whole text fail below.
      ascii += '.';
      seenSeparator = true;
    } else {
      break;
    }
  }
  // One digit on either side of the separator is enough, so "5." and ".5" pass but "." does not.
  if (!mantissaDigit) return false;
  if (i < Text.size() && (Text[i] == u'e' || Text[i] == u'E')) {
    ascii += 'e';
    ++i;
    if (i < Text.size() && (Text[i] == u'-' || Text[i] == u'+')) ascii += static_cast<char>(Text[i++]);
    bool exponentDigit = false;
    for (; i < Text.size() && IsAsciiDigit(Text[i]); ++i) {
      ascii += static_cast<char>(Text[i]);
      exponentDigit = true;
    }
    if (!exponentDigit) return false;
  }
  if (i != Text.size()) return false;
  double parsed = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), parsed);
  // A number too large for a double, such as "1e400", counts as a failure, and Value then keeps
  // the 0 set at the start.
  if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(parsed)) return false;
  Value = parsed;
  return true;
}

bool TryStrToFloatPlain(std::u16string_view Text, double& Value) { return TryStrToFloat(Text, u'.', Value); }

bool TryStrToDateTime(std::u16string_view Text, TDateTimeParse& Result, const TLocaleSettings* Settings,
                      std::u16string_view DateFormat, std::u16string_view TimeFormat) {
  Result = {};
  const TLocaleSettings& s = Settings != nullptr ? *Settings : UserFormatSettings();

  std::vector<std::u16string_view> tokens;
  for (std::size_t i = 0; i < Text.size();) {
    if (IsBlankChar(Text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < Text.size() && !IsBlankChar(Text[end])) ++end;
    tokens.push_back(Text.substr(i, end - i));
    i = end;
  }

  std::optional<double> date;
  std::optional<double> time;
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    std::u16string_view token = tokens[t];
    // The time separator alone tells a time from a date; a token without it has to parse as a
    // date.
    if (token.find(s.TimeSeparator) != std::u16string_view::npos) {
      if (time) return false;
      THalfDay half = TakeHalfDay(token, s);
      if (half == THalfDay::None && t + 1 < tokens.size()) {
        std::u16string_view next = tokens[t + 1];
        half = TakeHalfDay(next, s);
        // The next token is used up only when it is nothing but the marker, as in "12:30 PM". With
        // anything left over it is not taken as a marker, and the loop then meets it as a token of
        // its own.
        if (half != THalfDay::None && next.empty()) ++t;
        else half = THalfDay::None;
      }
      time = ParseTime(token, s.TimeSeparator, half);
      if (!time) return false;
    } else {
      // A date must be the first item: "5/1/2024 12:30" is accepted, "12:30 5/1/2024" is not.
      if (date || time) return false;
      date = ParseDate(token, s.DateSeparator);
      if (!date) return false;
    }
  }
  if (!date && !time) return false;

  Result.Value = date.value_or(0) + time.value_or(0);
  // Day 0, 1899-12-30, does not count as a date: typed alone it is refused below, and with a time
  // only the time is reported.
  Result.HasDate = date.has_value() && std::trunc(Result.Value) >= 1;
  Result.HasTime = time.has_value();
  if (!Result.HasDate && !Result.HasTime) return false;

  const std::u16string dateFormat(DateFormat.empty() ? std::u16string_view(s.ShortDateFormat) : DateFormat);
  const std::u16string timeFormat =
      ReplaceOutsideQuotes(TimeFormat.empty() ? std::u16string_view(s.ShortTimeFormat) : TimeFormat, u"AMPM", u"AM/PM");
  if (Result.HasDate) Result.Format = dateFormat;
  if (Result.HasTime) {
    if (!Result.Format.empty()) Result.Format += u' ';
    Result.Format += timeFormat;
  }
  return true;
}

}  // namespace qm::gridxls
