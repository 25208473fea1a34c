// Value formatting: built-in patterns in the locale's forms, date patterns
// and number patterns of the file format turned into the library's
// date-time and number pattern languages.
#include "xlswriter/xls_number_format.h"

#include <algorithm>
#include <cmath>

#include "xlswriter/xls_fmt_datetime.h"
#include "xlswriter/xls_fmt_float.h"
#include "xlswriter/xls_fmt_fraction.h"
#include "xlswriter/xls_fmt_locale.h"
#include "xlswriter/xls_format_str.h"
#include "xlswriter/xls_text.h"

namespace qm::xlswriter {

namespace {

// Turns a cell value and its number format into the text to show. FormatCellValue settles empty,
// text and boolean values itself, then picks the given pattern or the locale's built-in one and
// passes the number to DateText or NumberText by the pattern's kind. Both rewrite the pattern by
// plain text replacement before handing it to the library's formatter, so the order of the
// replacements matters: longer codes have to go before the shorter ones they contain. Currency,
// date and separator forms come from FmtLocale at the time of the call.
constexpr double kMillisecondsPerDay = 86400000.0;

// Wraps finished text as a literal, so that the formatter does not take its letters or digits for
// pattern codes.
std::u16string Quoted(std::u16string_view text) { return u"\"" + std::u16string(text) + u"\""; }

std::u16string Decimal(int64_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

std::u16string FirstSection(std::u16string_view pattern) {
  // Without a semicolon find gives npos, and the whole pattern is the section.
  return std::u16string(pattern.substr(0, pattern.find(u';')));
}

// "#,##0" with the decimals.
std::u16string GroupedNumber(int decimals) {
  std::u16string number = u"#,##0";
  if (decimals > 0) number += u"." + std::u16string(static_cast<size_t>(decimals), u'0');
  return number;
}

// A currency form: S the quoted symbol, N the number.
std::u16string CurrencySection(std::u16string_view form, std::u16string_view number) {
  std::u16string section;
  for (char16_t c : form) {
    if (c == u'S')
      section += Quoted(FmtLocale().CurrencyString);
    else if (c == u'N')
      section += number;
    else
      section += c;
  }
  return section;
}

std::u16string CurrencyPattern(int decimals) {
  // The position in these tables is the locale's format number, so entries must not be reordered;
  // the remainder keeps a larger number inside the table. With "€", two decimals and formats 1 and
  // 8 the result is #,##0.00"€";-#,##0.00 "€".
  static constexpr std::u16string_view kPositiveForms[] = {u"SN", u"NS", u"S N", u"N S"};
  static constexpr std::u16string_view kNegativeForms[] = {u"(SN)",  u"-SN",  u"S-N",  u"SN-", u"(NS)", u"-NS",
                                                          u"N-S",   u"NS-",  u"-N S", u"-S N", u"N S-", u"S N-",
                                                          u"S -N", u"N- S", u"(S N)", u"(N S)"};
  const TFmtLocaleSettings& locale = FmtLocale();
  const std::u16string number = GroupedNumber(decimals);
  return CurrencySection(kPositiveForms[locale.CurrencyFormat % 4], number) + u";" +
         CurrencySection(kNegativeForms[locale.NegCurrFormat % 16], number);
}

// Ids 37 to 40: the number in parentheses when the locale shows negative
// money so.
std::u16string NegativeInParenthesesPattern(int decimals) {
  const std::u16string number = GroupedNumber(decimals);
  const uint8_t negative = FmtLocale().NegCurrFormat;
  // These are the four places in kNegativeForms whose form has parentheses.
  if (negative == 0 || negative == 4 || negative == 14 || negative == 15)
    return u"(" + number + u"_);(" + number + u")";
  return number + u"_;" + number;
}

// An m or mm right before ":s" stands for minutes, as after an hour.
std::u16string MinutesBeforeSeconds(std::u16string pattern) {
  for (size_t i = 0; i < pattern.size();) {
    // Quoted text is stepped over, so an m in a literal stays as it is; an unclosed quote ends the
    // scan.
    if (pattern[i] == u'"') {
      const size_t close = pattern.find(u'"', i + 1);
      i = close == std::u16string::npos ? pattern.size() : close + 1;
      continue;
    }
    size_t run = 0;
    while (i + run < pattern.size() && (pattern[i + run] == u'm' || pattern[i + run] == u'M')) ++run;
    if (run == 0) {
      ++i;
      continue;
    }
    // A run of three or more is a month name and is left alone. In "mm:ss" the run becomes
    // "nn:ss".
    const bool beforeSeconds = run <= 2 && i + run + 1 < pattern.size() && pattern[i + run] == u':' &&
                               (pattern[i + run + 1] == u's' || pattern[i + run + 1] == u'S');
    if (beforeSeconds) std::fill_n(pattern.begin() + static_cast<long>(i), run, u'n');
    i += run;
  }
  return pattern;
}

std::u16string DateText(std::u16string_view pattern, double value) {
  // A number outside the range of dates is shown as a plain number.
  if (!FmtIsValidDateTime(value)) return FmtFloatToStr(value);
  std::u16string section = FirstSection(pattern);
  // Applied from left to right: "_-" must precede "_" and "-*" must precede "*", or a stray minus
  // would be left in the pattern.
  static constexpr std::pair<std::u16string_view, std::u16string_view> kCodes[] = {
      {u"_-", u" "}, {u"_", u" "}, {u"\\", u""}, {u"-*", u""}, {u"*", u""}, {u":mm", u":nn"},
      // All three digits of the milliseconds: one digit without leading
      // zeros would show 1.05 seconds as ".50".
      {u".0", u".zzz"},
  };
  for (const auto& [code, replacement] : kCodes) section = WideReplaceAll(section, code, replacement);

  const platform::TDateParts parts = platform::DecodeDateTime(value);
  // Rounding to whole milliseconds first keeps a value a hair below a full hour from losing that
  // hour in the divisions below. The sign is dropped.
  const auto milliseconds = static_cast<int64_t>(std::llround(std::fabs(value) * kMillisecondsPerDay));
  const std::u16string& monthName = FmtLocale().LongMonthNames[static_cast<size_t>(parts.month - 1)];
  // Has to run before the formatter sees the pattern; the quotes keep the single letter from being
  // read as a code.
  section = WideReplaceAll(section, u"mmmmm", Quoted(monthName.substr(0, 1)));
  // The bracketed codes show the whole elapsed time, not the part within a day: 1.5 gives 36
  // hours, 2160 minutes or 129600 seconds.
  section = WideReplaceAll(section, u"[h]", Quoted(Decimal(milliseconds / 3600000)));
  section = WideReplaceAll(section, u"[mm]", Quoted(Decimal(milliseconds / 60000)));
  section = WideReplaceAll(section, u"[ss]", Quoted(Decimal(milliseconds / 1000)));
  return FmtFormatDateTime(MinutesBeforeSeconds(std::move(section)), value);
}

// Padding, fill and repeat codes of the file format, which a text form
// shows as spaces or not at all.
std::u16string WithoutPadding(std::u16string section) {
  // Patterns reserve the width of the currency symbol by an underscore before each character: for
  // "kr" the code is "_k_r", and it becomes one space. This must come before the single underscore
  // is replaced.
  std::u16string underscoredSymbol;
  for (char16_t c : FmtLocale().CurrencyString) underscoredSymbol += std::u16string{u'_', c};
  section = WideReplaceAll(section, underscoredSymbol, u" ");
  // The known pairs are removed whole, before the rule for a lone underscore would turn them into
  // three spaces and a leftover character.
  for (std::u16string_view code : {u"_-", u"_(", u"_)"}) section = WideReplaceAll(section, code, u"");
  section = WideReplaceAll(section, u"_", u"   ");
  for (std::u16string_view code : {u"\\", u"-*", u"*"}) section = WideReplaceAll(section, code, u"");
  section = WideReplaceAll(section, u"( (", u"(");
  const bool opens = section.find(u'(') != std::u16string::npos;
  const bool closes = section.find(u')') != std::u16string::npos;
  // Removing "_)" can leave an opening parenthesis alone: "(#,##0_)" becomes "(#,##0" and then
  // "#,##0". A section with both kinds is left as it is.
  if (opens != closes) std::erase(section, opens ? u'(' : u')');
  return section;
}

std::u16string WithoutLeadingBracketCodes(std::u16string section) {
  // Drops leading codes one after another, so "[Red][>100]0" becomes "0"; a bracket that is never
  // closed stays.
  while (section.starts_with(u'[')) {
    const size_t close = section.find(u']');
    if (close == std::u16string::npos) break;
    section.erase(0, close + 1);
  }
  return section;
}

// A section with a "?/" fraction code: the whole part (truncated, with a
// fraction that rounds to a whole one carried into it) goes through the
// number pattern, the fraction is written in place of the code, and the
// sign is written once, before the first digit.
std::u16string FractionText(std::u16string section, size_t codeAt, double value) {
  // Skips the two characters "?/"; the denominator code runs from there to the next space or the
  // end. In "# ?/?" the code starts at 2 and the denominator is the single "?" at 4.
  const size_t codeStart = codeAt + 2;
  const size_t codeEnd = std::min(section.find(u' ', codeStart), section.size());
  const double magnitude = std::fabs(value);
  double whole = std::trunc(magnitude);
  const double fraction = magnitude - whole;

  std::u16string fractionText;
  if (fraction > 0) {
    const TFmtFraction f = FmtFractionOf(fraction, std::u16string_view(section).substr(codeStart, codeEnd - codeStart));
    // A fraction rounded up to a whole one adds to the whole part and leaves the fraction text
    // empty, so 2.99 can show as 3 rather than 2 1/1.
    if (f.Denominator > 0 && f.Numerator >= f.Denominator)
      whole += 1;
    else if (f.Denominator > 0 && f.Numerator > 0)
      fractionText = Decimal(f.Numerator) + u"/" + Decimal(f.Denominator);
  }
  section.replace(codeAt, codeEnd - codeAt, Quoted(fractionText));
  std::erase(section, u'?');

  std::u16string text = FmtFormatFloat(section, whole);
  // The formatter was given the magnitude, so the sign is added here; for -0.5 the whole part is 0
  // and could not carry one. A value drawn through a negative section arrives positive and gets no
  // second sign.
  if (value < 0) {
    const auto digit = std::find_if(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
    if (digit != text.end()) text.insert(static_cast<size_t>(digit - text.begin()), 1, u'-');
  }
  return text;
}

std::u16string NumberText(std::u16string pattern, double value) {
  if (pattern.empty()) return FmtFloatToStr(value);
  // The percent sign becomes a literal and the scaling is done here: 0.25 with "0%" is 25 drawn
  // through 0"%".
  if (pattern.ends_with(u'%')) {
    pattern = WideReplaceAll(pattern, u"%", u"\"%\"");
    value *= 100;
  }
  std::u16string section = FirstSection(pattern);
  const size_t firstSemicolon = pattern.find(u';');
  if (value < 0 && firstSemicolon != std::u16string::npos) {
    // Cuts off a third section too: for -5, "0;(0);0" gives "(0)", and 5 is drawn through it. With
    // a single section the negative value goes on unchanged.
    section = FirstSection(std::u16string_view(pattern).substr(firstSemicolon + 1));
    // The negative section shows the sign itself (a minus or parentheses);
    // the value is drawn through it without one.
    if (section.empty()) return FmtFloatToStr(value);
    value = -value;
  }
  // Padding goes first because it can stand before a bracket code: "_([Red]0" becomes "[Red]0",
  // and just then does the bracket lead the section.
  section = WithoutLeadingBracketCodes(WithoutPadding(std::move(section)));
  const size_t fractionCode = section.find(u"?/");
  if (fractionCode != std::u16string::npos) return FractionText(std::move(section), fractionCode, value);
  return FmtFormatFloat(section, value);
}

}  // namespace

std::u16string LocaleBuiltInPattern(uint16_t AIfmt) {
  const TFmtLocaleSettings& locale = FmtLocale();
  if (AIfmt == 14) return locale.ShortDateFormat;
  if (AIfmt == 22) return locale.ShortDateFormat + u" " + locale.ShortTimeFormat;
  if (FormatIndexIn(AIfmt, 15, 17))
    return WideReplaceAll(BuiltInFormatString(AIfmt), u"-", std::u16string(1, locale.DateSeparator));
  if (FormatIndexIn(AIfmt, 0, 4) || FormatIndexIn(AIfmt, 9, 13) || FormatIndexIn(AIfmt, 18, 21) || FormatIndexIn(AIfmt, 45, 49))
    return std::u16string(BuiltInFormatString(AIfmt));
  // Ids 37 and 38 have no decimals; 39 and 40 take the number the locale uses for money.
  if (FormatIndexIn(AIfmt, 37, 40)) return NegativeInParenthesesPattern(AIfmt <= 38 ? 0 : locale.CurrencyDecimals);
  if (FormatIndexIn(AIfmt, 5, 8) || FormatIndexIn(AIfmt, 41, 44)) {
    const bool withoutDecimals = AIfmt == 5 || AIfmt == 6 || AIfmt == 41 || AIfmt == 42;
    return CurrencyPattern(withoutDecimals ? 0 : locale.CurrencyDecimals);
  }
  // An id not handled above yields an empty pattern, which NumberText shows as a plain number.
  return u"";
}

std::u16string FormatCellValue(const TCellValue& Value, uint16_t AIfmt, std::u16string_view AFmt) {
  if (Value.IsEmpty() || Value.IsNull()) return u"";
  // Narrow strings are tested before the general string case because they need converting to wide
  // text.
  if (Value.VarType() == TVarType::varString) return AnsiToWide(Value.AnsiText());
  if (Value.IsString()) return Value.WideText();
  if (Value.IsBoolean()) return Value.AsBoolean() ? u"TRUE" : u"FALSE";

  // A pattern given by the caller wins over the id, which is used only when AFmt is empty.
  std::u16string pattern = WithoutLocalePrefix(AFmt.empty() ? LocaleBuiltInPattern(AIfmt) : std::u16string(AFmt));
  std::string kind = FormatKindOfString(pattern);
  // Emptying the pattern sends the value down the plain-number path of NumberText.
  if (kind == "general" || kind == "text") pattern.clear();
  // A value typed as a date stays a date even under a number or general format, shown in the
  // locale's short form. A plain number under a date pattern is also drawn as a date.
  if (Value.IsDate() && kind != "date") {
    pattern = FmtLocale().ShortDateFormat;
    kind = "date";
  }
  if (kind == "date") return DateText(pattern, Value.AsDouble());
  return NumberText(std::move(pattern), Value.AsDouble());
}

}  // namespace qm::xlswriter
