// Number formatting and the Format routine.
#include "platform/rt/format.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/rt/utf.h"

namespace qm::platform {

namespace {

// Turns numbers and printf-like patterns into UTF-16 text. Format copies plain characters and, at
// each directive, has ParseDirective read the flags, Formatted turn the next argument into text
// and Padded bring it to its width. Fixed notation goes through FixedText, which puts in the
// decimal separator; WithThousands then groups the integer digits by finding that same separator.
// Both take it from UserDefaultFormatSettings, so they must agree on it.
struct TDirective {
  bool left = false;
  int width = -1;
  int precision = -1;
  char16_t type = 0;
};

// Parses flags, width and precision after a '%'; i ends on the type letter.
TDirective ParseDirective(std::u16string_view pattern, std::size_t& i) {
  TDirective d;
  if (i < pattern.size() && pattern[i] == u'-') {
    d.left = true;
    ++i;
  }
  auto number = [&]() {
    // Stays -1 when no digit follows, which tells a missing number from a written 0.
    int value = -1;
    while (i < pattern.size() && pattern[i] >= u'0' && pattern[i] <= u'9') {
      value = (value < 0 ? 0 : value) * 10 + (pattern[i] - u'0');
      // Capping at every digit also keeps the multiplication from overflowing, and the remaining
      // digits are still consumed, so i reaches the type letter.
      if (value > 1000) value = 1000;  // bounded: a width never allocates much
      ++i;
    }
    return value;
  };
  d.width = number();
  if (i < pattern.size() && pattern[i] == u'.') {
    ++i;
    d.precision = number();
    // A point without digits means precision 0, as in C: "%.f" shows 2.0 as "2", while "%f" gets
    // the default of 2 decimals.
    if (d.precision < 0) d.precision = 0;
  }
  // A pattern that ends early leaves type 0, which Formatted answers with "?".
  if (i < pattern.size()) d.type = pattern[i];
  return d;
}

std::u16string Padded(std::u16string text, const TDirective& d) {
  // Text longer than the width is kept whole; "%5d" with 42 gives three spaces and then 42.
  if (d.width > 0 && text.size() < static_cast<std::size_t>(d.width)) {
    const std::u16string pad(static_cast<std::size_t>(d.width) - text.size(), u' ');
    text = d.left ? text + pad : pad + text;
  }
  return text;
}

std::u16string Printf(const char* format, int precision, double value) {
  // The largest finite double has 309 integer digits, so with sign, point and 18 decimals it takes
  // 329 characters and fits.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, format, precision, value);
  return Utf8ToUtf16(buffer);
}

// Inserts thousands separators into the integer digits of a fixed number.
std::u16string WithThousands(std::u16string fixed) {
  const TNumberSeparators& seps = UserDefaultFormatSettings();
  std::size_t start = fixed.empty() || fixed[0] != u'-' ? 0 : 1;
  std::size_t end = fixed.find(seps.decimal);
  if (end == std::u16string::npos) end = fixed.size();
  // Works from the right, so an insertion never shifts a position still to be visited: 1234567.50
  // becomes 1234,567.50 and then 1,234,567.50. Counting from start keeps a separator from
  // following the minus sign, so -123 stays as it is.
  for (std::size_t at = end; at > start + 3; at -= 3) fixed.insert(at - 3, 1, seps.thousands);
  return fixed;
}

std::u16string FixedText(double value, int decimals) {
  // NaN is tested first because it compares false with 0 and would otherwise come out as "-INF".
  if (!std::isfinite(value)) return std::isnan(value) ? u"NAN" : (value > 0 ? u"INF" : u"-INF");
  std::u16string text = Printf("%.*f", decimals, value);
  const char16_t decimal = UserDefaultFormatSettings().decimal;
  for (char16_t& c : text)
    if (c == u'.') c = decimal;
  return text;
}

bool AsDouble(const TFormatArg& arg, double& value) {
  if (const auto* d = std::get_if<double>(&arg)) value = *d;
  else if (const auto* i = std::get_if<int64_t>(&arg)) value = static_cast<double>(*i);
  else return false;
  return true;
}

std::u16string Formatted(const TDirective& d, const TFormatArg* arg) {
  if (arg == nullptr) return u"?";
  double real = 0;
  switch (d.type) {
    case u's':
      if (const auto* text = std::get_if<std::u16string>(arg))
        return d.precision >= 0 ? text->substr(0, static_cast<std::size_t>(d.precision)) : *text;
      return u"?";
    // llround takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3. The 9.0e18 limit lies
    // below the int64_t maximum of about 9.22e18, so the conversion cannot overflow.
    case u'd':
    case u'u':
      // Callers pass counts held in floating point too; they are whole.
      if (const auto* r = std::get_if<double>(arg))
        return std::isfinite(*r) && std::fabs(*r) < 9.0e18 ? IntToDecStr(std::llround(*r)) : u"?";
      if (const auto* i = std::get_if<int64_t>(arg)) {
        // Keeps the low 32 bits, so -1 is written as 4294967295.
        if (d.type == u'u' && *i < 0) return IntToDecStr(static_cast<int64_t>(static_cast<uint32_t>(*i)));
        return IntToDecStr(*i);
      }
      return u"?";
    case u'x':
      if (const auto* i = std::get_if<int64_t>(arg)) {
        char buffer[24];
        // A negative value shows its 64-bit two's complement: -1 gives sixteen F digits, which the
        // buffer holds with room to spare.
        std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(*i));
        return Utf8ToUtf16(buffer);
      }
      return u"?";
    case u'f':
      return AsDouble(*arg, real) ? FixedText(real, d.precision < 0 ? 2 : d.precision) : u"?";
    case u'n':
      return AsDouble(*arg, real) ? FormattedWithDecimals(real, d.precision < 0 ? 2 : d.precision) : u"?";
    case u'e':
      return AsDouble(*arg, real) ? Printf("%.*E", d.precision < 0 ? 6 : d.precision, real) : u"?";
    case u'g':
      return AsDouble(*arg, real) ? Printf("%.*G", d.precision < 0 ? 15 : d.precision, real) : u"?";
    default:
      return u"?";
  }
}

}  // namespace

std::u16string Format(std::u16string_view pattern, std::initializer_list<TFormatArg> args) {
  const std::vector<TFormatArg> values(args);
  std::u16string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != u'%') {
      out.push_back(pattern[i]);
      continue;
    }
    ++i;
    if (i < pattern.size() && pattern[i] == u'%') {
      out.push_back(u'%');
      continue;
    }
    const TDirective d = ParseDirective(pattern, i);
    const TFormatArg* arg = next < values.size() ? &values[next] : nullptr;
    // Moves on even when the directive came out as "?", so one bad directive does not shift the
    // arguments of those after it.
    ++next;
    out += Padded(Formatted(d, arg), d);
  }
  return out;
}

std::u16string IntToDecStr(int64_t value) { return Utf8ToUtf16(std::to_string(value)); }

std::u16string FormattedWithDecimals(double value, int decimals, bool thousands) {
  if (decimals < 0) decimals = 0;
  if (decimals > 18) decimals = 18;
  std::u16string text = FixedText(value, decimals);
  return thousands && std::isfinite(value) ? WithThousands(std::move(text)) : text;
}

std::u16string FixedSignificant(double value, int decimals) {
  // Zero must leave here, since its logarithm is minus infinity and has no int value.
  if (!std::isfinite(value) || value == 0) return FixedText(value, decimals < 0 ? 0 : decimals);
  const int integer_digits = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
  // 1234.5678 has 4 integer digits, so up to 3 decimals remain and the result is 1234.568. From 8
  // integer digits on this is negative and is raised to 0 below; the integer digits are never cut.
  int places = 7 - integer_digits;
  if (places > decimals) places = decimals;
  if (places < 0) places = 0;
  return FixedText(value, places);
}

const TNumberSeparators& UserDefaultFormatSettings() {
  static const TNumberSeparators separators;
  return separators;
}

std::u16string BooleanToStr(bool value) { return value ? u"True" : u"False"; }

}  // namespace qm::platform
