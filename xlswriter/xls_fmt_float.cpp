// The general float text and the number-pattern drawing.
#include "xlswriter/xls_fmt_float.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "xlswriter/xls_fmt_decimal.h"
#include "xlswriter/xls_fmt_locale.h"

namespace qm::xlswriter {

namespace {

// Serves both as the number of significant digits and as the first power of ten that is written
// with an exponent.
constexpr int kGeneralPrecision = 15;
constexpr int kLowestFixedExponent = -5;

// Widens character by character, which is right only for the ASCII digits and signs passed here.
std::u16string Widened(const std::string& digits) { return std::u16string(digits.begin(), digits.end()); }

std::u16string NonFiniteText(double value) {
  if (std::isnan(value)) return u"NAN";
  return value < 0 ? u"-INF" : u"INF";
}

// One piece of a parsed pattern section.
struct TPatternToken {
  enum class TKind { Literal, IntegerDigit, FractionDigit, Point, Exponent } Kind;
  std::u16string Text;          // Literal: the text
  char16_t ExponentLetter = 0;  // Exponent: 'E' or 'e'
  bool ExponentAlwaysSigned = false;
  size_t ExponentDigits = 0;
};

// The counts cover the whole section and must be complete before drawing starts, since the first
// integer place already depends on how many follow it. For "#,##0.0#" they are 4 integer places
// with at least 1 digit, and 2 fraction places with at least 1.
struct TParsedPattern {
  std::vector<TPatternToken> Tokens;
  bool Thousands = false;
  bool Scientific = false;
  size_t IntegerPlaces = 0;
  size_t MinIntegerDigits = 0;  // places from the first "0" on
  size_t FractionPlaces = 0;
  size_t MinFractionDigits = 0;  // up to the last "0"
};

TParsedPattern ParsePattern(std::u16string_view pattern) {
  TParsedPattern parsed;
  bool afterPoint = false;
  bool seenIntegerZero = false;
  auto addLiteral = [&](std::u16string text) {
    // Neighbouring literals are joined into one token.
    if (!parsed.Tokens.empty() && parsed.Tokens.back().Kind == TPatternToken::TKind::Literal)
      parsed.Tokens.back().Text += text;
    else
      parsed.Tokens.push_back({TPatternToken::TKind::Literal, std::move(text)});
  };

  for (size_t i = 0; i < pattern.size(); ++i) {
    const char16_t c = pattern[i];
    if (c == u'"' || c == u'\'') {
      const size_t close = pattern.find(c, i + 1);
      const size_t end = close == std::u16string_view::npos ? pattern.size() : close;
      addLiteral(std::u16string(pattern.substr(i + 1, end - i - 1)));
      // Stops on the closing quote, which the loop's own step then passes; an unclosed quote ends
      // the parse.
      i = end;
    } else if ((c == u'0' || c == u'#') && !parsed.Scientific) {
      parsed.Tokens.push_back(
          {afterPoint ? TPatternToken::TKind::FractionDigit : TPatternToken::TKind::IntegerDigit, {}});
      if (afterPoint) {
        ++parsed.FractionPlaces;
        // Overwritten at each "0", so the last one counts: "0.0#0" always shows three decimals.
        if (c == u'0') parsed.MinFractionDigits = parsed.FractionPlaces;
      } else {
        ++parsed.IntegerPlaces;
        seenIntegerZero = seenIntegerZero || c == u'0';
        // A "#" after the first "0" counts as well, so "0##" shows at least three digits.
        if (seenIntegerZero) ++parsed.MinIntegerDigits;
      }
    } else if (c == u'.' && !afterPoint && !parsed.Scientific) {
      // Only the first point separates; a later one falls through to the literals.
      afterPoint = true;
      parsed.Tokens.push_back({TPatternToken::TKind::Point, {}});
    } else if (c == u',' && !parsed.Scientific) {
      // A comma switches grouping on wherever it stands and leaves no token, so its place in the
      // pattern does not matter.
      parsed.Thousands = true;
    } else if ((c == u'E' || c == u'e') && !parsed.Scientific && i + 2 < pattern.size() &&
               (pattern[i + 1] == u'+' || pattern[i + 1] == u'-') && pattern[i + 2] == u'0') {
      // An E without a sign and a "0" behind it is a literal. Once an exponent is parsed, later
      // digits, points and commas are literals too.
      TPatternToken exponent{TPatternToken::TKind::Exponent, {}, c, pattern[i + 1] == u'+'};
      size_t j = i + 2;
      while (j < pattern.size() && pattern[j] == u'0') ++j;
      exponent.ExponentDigits = j - (i + 2);
      parsed.Tokens.push_back(exponent);
      parsed.Scientific = true;
      i = j - 1;
    } else {
      addLiteral(std::u16string(1, c));
    }
  }
  return parsed;
}

// The digits a pattern shows of a non-negative value.
struct TShownNumber {
  std::string IntegerDigits;
  std::string FractionDigits;
  int Exponent = 0;  // scientific only
};

// Drops zeros that only "#" places would show: "50" with a minimum of 1 becomes "5", "00" with a
// minimum of 0 becomes empty.
std::string WithoutOptionalZeros(std::string fraction, size_t minDigits) {
  while (fraction.size() > minDigits && fraction.back() == '0') fraction.pop_back();
  return fraction;
}

TShownNumber ShownNumber(const TParsedPattern& p, double value) {
  TShownNumber shown;
  if (!p.Scientific) {
    const TFmtDecimal rounded = FmtRoundToDecimals(FmtDecimalOf(value), static_cast<int>(p.FractionPlaces));
    shown.IntegerDigits = rounded.IntegerDigits(p.MinIntegerDigits);
    shown.FractionDigits = WithoutOptionalZeros(rounded.FractionDigits(p.FractionPlaces), p.MinFractionDigits);
    return shown;
  }
  const size_t integerPlaces = std::max<size_t>(p.IntegerPlaces, 1);
  // Rounding comes before the exponent is taken, so that a carry moves it: 999.9 through "0.0E+0"
  // rounds to 1000 and shows 1.0E+3, not 10.0E+2.
  TFmtDecimal d = FmtRoundToSignificant(FmtDecimalOf(value), static_cast<int>(integerPlaces + p.FractionPlaces));
  if (!d.IsZero()) {
    // The value is shifted to fill all integer places: 12345 through "##0.0E+0" has three, rounds
    // to digits "1235" with exponent 5, and shows 123.5E+2. Zero skips this and keeps exponent 0.
    shown.Exponent = d.Exponent - static_cast<int>(integerPlaces);
    d.Exponent = static_cast<int>(integerPlaces);
  }
  shown.IntegerDigits = d.IntegerDigits(std::max<size_t>(p.MinIntegerDigits, 1));
  shown.FractionDigits = WithoutOptionalZeros(d.FractionDigits(p.FractionPlaces), p.MinFractionDigits);
  return shown;
}

// An empty string counts as all zero.
bool AllZero(const std::string& digits) {
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
}

std::u16string ExponentText(const TPatternToken& token, int exponent) {
  std::u16string text(1, token.ExponentLetter);
  if (exponent < 0)
    text += u'-';
  else if (token.ExponentAlwaysSigned)
    text += u'+';
  std::string digits = std::to_string(std::abs(exponent));
  if (digits.size() < token.ExponentDigits) digits.insert(0, token.ExponentDigits - digits.size(), '0');
  return text + Widened(digits);
}

}  // namespace

std::u16string FmtFloatToStr(double Value) {
  if (!std::isfinite(Value)) return NonFiniteText(Value);
  // Fifteen digits hide the tail of binary arithmetic: 0.1 + 0.2 has 17 shortest digits and gives
  // 0.3.
  const TFmtDecimal d = FmtRoundToSignificant(FmtDecimalOf(Value), kGeneralPrecision);
  if (d.IsZero()) return u"0";
  const char16_t separator = FmtLocale().DecimalSeparator;
  const std::u16string sign = Value < 0 ? u"-" : u"";
  // TFmtDecimal puts the point before the first digit, so the power of that digit is one less:
  // 1500 has exponent 4 and leading power 3.
  const int leadingPower = d.Exponent - 1;
  if (leadingPower >= kGeneralPrecision || leadingPower < kLowestFixedExponent) {
    std::u16string text = sign + static_cast<char16_t>(d.Digits[0]);
    if (d.Digits.size() > 1) text += separator + Widened(d.Digits.substr(1));
    return text + u"E" + Widened(std::to_string(leadingPower));
  }
  std::u16string text = sign + Widened(d.IntegerDigits(1));
  // Digits left after the integer part: 12.5 has 3 - 2 = 1, 0.05 has 1 + 1 = 2, and 1200 comes out
  // negative and is held at 0.
  const long fractionCount = std::max(0L, static_cast<long>(d.Digits.size()) - d.Exponent);
  const std::string fraction = d.FractionDigits(static_cast<size_t>(fractionCount));
  if (!fraction.empty()) text += separator + Widened(fraction);
  return text;
}

std::u16string FmtFormatFloat(std::u16string_view Pattern, double Value) {
  if (!std::isfinite(Value)) return NonFiniteText(Value);
  const TParsedPattern p = ParsePattern(Pattern);
  // The sign is ignored here and put back at the end, once it is known whether any digit shown is
  // not zero.
  const TShownNumber shown = ShownNumber(p, Value);
  const TFmtLocaleSettings& locale = FmtLocale();

  std::u16string text;
  size_t integerPlace = 0;
  size_t fractionPlace = 0;
  const std::string& integer = shown.IntegerDigits;
  auto writeIntegerDigits = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      text += static_cast<char16_t>(integer[i]);
      // Grouping goes by the digits still to the right, not by pattern places: 1234567 gets a
      // separator after the 1 (six left) and after the 4 (three left).
      const size_t fromRight = integer.size() - 1 - i;
      if (p.Thousands && fromRight > 0 && fromRight % 3 == 0) text += locale.ThousandSeparator;
    }
  };

  for (const TPatternToken& token : p.Tokens) {
    switch (token.Kind) {
      case TPatternToken::TKind::Literal:
        text += token.Text;
        break;
      case TPatternToken::TKind::IntegerDigit: {
        // Place k of n shows integer digit k + size - n; the first place
        // also every digit before that.
        const long digit = static_cast<long>(integerPlace + integer.size()) - static_cast<long>(p.IntegerPlaces);
        // For 12345 through "00-00" there are 5 digits for 4 places: the first place writes digits
        // 0 to 1, "12", the next "3", and after the dash come "45", giving 123-45. With fewer
        // digits than places the index is negative and the place stays empty.
        const long from = integerPlace == 0 ? 0 : digit;
        if (digit >= 0) writeIntegerDigits(static_cast<size_t>(from), static_cast<size_t>(digit) + 1);
        ++integerPlace;
        break;
      }
      case TPatternToken::TKind::FractionDigit:
        // Places whose optional zeros were cut write nothing.
        if (fractionPlace < shown.FractionDigits.size())
          text += static_cast<char16_t>(shown.FractionDigits[fractionPlace]);
        ++fractionPlace;
        break;
      case TPatternToken::TKind::Point:
        // With no integer place in the pattern, the integer digits are written just before the
        // point: 12.5 through ".00" gives 12.50, while 0.5 has none and gives .50.
        if (p.IntegerPlaces == 0) writeIntegerDigits(0, integer.size());
        // 5 through "0.##" has no decimals left and ends without a separator.
        if (!shown.FractionDigits.empty()) text += locale.DecimalSeparator;
        break;
      case TPatternToken::TKind::Exponent:
        text += ExponentText(token, shown.Exponent);
        break;
    }
  }
  // Tests the rounded digits, not Value: -0.001 through "0.00" gives 0.00 without a sign.
  const bool shownAsZero = AllZero(shown.IntegerDigits) && AllZero(shown.FractionDigits);
  // The sign goes before leading literals too: -5 through "$0.00" gives -$5.00.
  if (Value < 0 && !shownAsZero) text.insert(0, 1, u'-');
  return text;
}

}  // namespace qm::xlswriter
