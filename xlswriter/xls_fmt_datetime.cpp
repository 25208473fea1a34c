// The date-time pattern language of the value formatter.
#include "xlswriter/xls_fmt_datetime.h"

#include <cmath>
#include <string>

#include "xlswriter/xls_fmt_locale.h"

namespace qm::xlswriter {

namespace {

// Day numbers count from 1899-12-30 as day 0. The upper bound is exclusive so that times on the
// last day pass: 2958465.75 is still 9999-12-31.
constexpr double kFirstValidDay = -693593;    // 0001-01-01
constexpr double kPastLastValidDay = 2958466;  // 10000-01-01

char16_t UpperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool StartsWithNoCase(std::u16string_view text, size_t at, std::u16string_view word) {
  // `at` must not be past the end of text: the subtraction is unsigned and would wrap.
  if (text.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (UpperAscii(text[at + i]) != UpperAscii(word[i])) return false;
  return true;
}

// Pads but never cuts: 7 at width 2 gives "07", 123 at width 2 stays "123".
std::u16string Padded(int value, size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return std::u16string(digits.begin(), digits.end());
}

// 0 Sunday .. 6 Saturday.
int DayOfWeek(int year, int month, int day) {
  static constexpr int kMonthOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count as months of the year before, which puts the leap day at the end of
  // the counted year. For 2024-02-29 the sum is 2023 + 505 - 20 + 5 + 3 + 29 = 2545, and 2545 % 7
  // = 4, a Thursday.
  if (month < 3) --year;
  const int weekday = (year + year / 4 - year / 100 + year / 400 + kMonthOffsets[month - 1] + day) % 7;
  return weekday < 0 ? weekday + 7 : weekday;
}

// The length of the quoted text at `at` (quotes included).
size_t QuotedLength(std::u16string_view pattern, size_t at) {
  // A quote that is not closed reaches to the end of the pattern, the same rule WriteTokenAt
  // follows.
  const size_t close = pattern.find(pattern[at], at + 1);
  return close == std::u16string_view::npos ? pattern.size() - at : close - at + 1;
}

enum class THalfDayToken { None, AmPm, AP, LocaleAmPm };

THalfDayToken HalfDayTokenAt(std::u16string_view pattern, size_t at) {
  if (StartsWithNoCase(pattern, at, u"am/pm")) return THalfDayToken::AmPm;
  if (StartsWithNoCase(pattern, at, u"a/p")) return THalfDayToken::AP;
  if (StartsWithNoCase(pattern, at, u"ampm")) return THalfDayToken::LocaleAmPm;
  return THalfDayToken::None;
}

bool HasHalfDayToken(std::u16string_view pattern) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    // Quoted text is skipped so that a literal "a/p" does not switch the hours to 12-hour form.
    // One less than the length is added because the loop steps once more.
    if (pattern[i] == u'"' || pattern[i] == u'\'')
      i += QuotedLength(pattern, i) - 1;
    else if (HalfDayTokenAt(pattern, i) != THalfDayToken::None)
      return true;
  }
  return false;
}

class TDateTimeWriter {
public:
  // The whole pattern is searched for a half-day token up front, because the hour is usually
  // written before the token is reached. Only a view of the pattern is kept, so its text must
  // outlive the writer.
  TDateTimeWriter(std::u16string_view pattern, platform::TDateTime value)
      : fPattern(pattern), fValue(value), fParts(platform::DecodeDateTime(value)),
        fTwelveHour(HasHalfDayToken(pattern)) {}

  std::u16string Text() {
    // Each call consumes at least one character, so the loop ends.
    for (size_t i = 0; i < fPattern.size();) i += WriteTokenAt(i);
    return fOut;
  }

private:
  // Writes the token at `at` and returns its length.
  size_t WriteTokenAt(size_t at) {
    const char16_t c = fPattern[at];
    const char16_t letter = UpperAscii(c);
    // Quoted text leaves fLastLetter alone: in h'x'm the m still means minutes.
    if (c == u'"' || c == u'\'') {
      const size_t close = fPattern.find(c, at + 1);
      if (close == std::u16string_view::npos) {
        fOut += fPattern.substr(at + 1);
        return fPattern.size() - at;
      }
      fOut += fPattern.substr(at + 1, close - at - 1);
      return close - at + 1;
    }
    if (letter == u'A') return WriteHalfDay(at);
    // A run counts its letter in either case, so "Dd" is a run of two.
    if (std::u16string_view(u"DMYHNSZT").find(letter) != std::u16string_view::npos) {
      size_t run = 1;
      while (at + run < fPattern.size() && UpperAscii(fPattern[at + run]) == letter) ++run;
      WriteRun(letter, run);
      // Set only after WriteRun, which needs the letter of the run before. Separators and literals
      // do not change it, so the mm in "hh:mm" follows H and gives minutes, while a second m run
      // after that follows M and gives the month.
      fLastLetter = letter;
      return run;
    }
    const TFmtLocaleSettings& locale = FmtLocale();
    if (letter == u'C') {
      fOut += Nested(locale.ShortDateFormat);
      // At exactly midnight the time is left out and only the date is written.
      if (fParts.hour != 0 || fParts.minute != 0 || fParts.second != 0 || fParts.millisecond != 0)
        fOut += u" " + Nested(locale.LongTimeFormat);
    } else if (c == u'/') {
      fOut += locale.DateSeparator;
    } else if (c == u':') {
      fOut += locale.TimeSeparator;
    } else {
      fOut += c;
    }
    return 1;
  }

  void WriteRun(char16_t letter, size_t run) {
    const TFmtLocaleSettings& locale = FmtLocale();
    const int month = fParts.month - 1;
    switch (letter) {
      case u'D':
        // The run length is the width: day 5 is "5" for d and "05" for dd.
        if (run <= 2) fOut += Padded(fParts.day, run);
        else if (run == 3) fOut += locale.ShortDayNames[DayOfWeek(fParts.year, fParts.month, fParts.day)];
        else if (run == 4) fOut += locale.LongDayNames[DayOfWeek(fParts.year, fParts.month, fParts.day)];
        else fOut += Nested(run == 5 ? locale.ShortDateFormat : locale.LongDateFormat);
        break;
      case u'M':
        // After an hour any length of run means minutes, so even mmm gives at most two-digit
        // padding here and no month name.
        if (fLastLetter == u'H') fOut += Padded(fParts.minute, std::min<size_t>(run, 2));
        else if (run <= 2) fOut += Padded(fParts.month, run);
        else fOut += run == 3 ? locale.ShortMonthNames[month] : locale.LongMonthNames[month];
        break;
      case u'Y':
        // One or two letters give the last two digits, 2005 as "05"; three or more give "2005".
        fOut += run <= 2 ? Padded(fParts.year % 100, 2) : Padded(fParts.year, 4);
        break;
      case u'H':
        // On the 12-hour clock 0 and 12 both show as 12, and 13 shows as 1.
        fOut += Padded(fTwelveHour ? (fParts.hour % 12 == 0 ? 12 : fParts.hour % 12) : fParts.hour,
                       std::min<size_t>(run, 2));
        break;
      case u'N':
        fOut += Padded(fParts.minute, std::min<size_t>(run, 2));
        break;
      case u'S':
        fOut += Padded(fParts.second, std::min<size_t>(run, 2));
        break;
      case u'Z':
        // Runs of one or two are not padded: 7 milliseconds give "7", and "007" from three letters
        // on.
        fOut += Padded(fParts.millisecond, run >= 3 ? 3 : 1);
        break;
      case u'T':
        fOut += Nested(run == 1 ? locale.ShortTimeFormat : locale.LongTimeFormat);
        break;
    }
  }

  size_t WriteHalfDay(size_t at) {
    const bool morning = fParts.hour < 12;
    // The first letter alone decides the case of the whole text.
    const bool lower = fPattern[at] == u'a';
    switch (HalfDayTokenAt(fPattern, at)) {
      case THalfDayToken::AmPm:
        fOut += morning ? (lower ? u"am" : u"AM") : (lower ? u"pm" : u"PM");
        // The returned numbers are the lengths of the matched tokens, by which Text() advances.
        return 5;
      case THalfDayToken::AP:
        fOut += morning ? (lower ? u"a" : u"A") : (lower ? u"p" : u"P");
        return 3;
      case THalfDayToken::LocaleAmPm:
        fOut += morning ? FmtLocale().TimeAMString : FmtLocale().TimePMString;
        return 4;
      case THalfDayToken::None:
        break;
    }
    // An "a" that starts no half-day token is an ordinary character.
    fOut += fPattern[at];
    return 1;
  }

  // The new writer starts without a previous letter and decides on 12-hour form from its own
  // pattern, so an hour or am/pm in the outer pattern has no effect on the nested form.
  std::u16string Nested(std::u16string_view pattern) const { return TDateTimeWriter(pattern, fValue).Text(); }

  std::u16string_view fPattern;
  platform::TDateTime fValue;
  platform::TDateParts fParts;
  bool fTwelveHour;
  char16_t fLastLetter = 0;
  std::u16string fOut;
};

}  // namespace

bool FmtIsValidDateTime(platform::TDateTime Value) {
  // NaN fails both comparisons, so it needs no test of its own.
  return Value >= kFirstValidDay && Value < kPastLastValidDay;
}

std::u16string FmtFormatDateTime(std::u16string_view Pattern, platform::TDateTime Value) {
  return TDateTimeWriter(Pattern, Value).Text();
}

}  // namespace qm::xlswriter
