// Number formatting on std::to_chars, which never consults the locale.
#include "numeric/float_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qm::numeric {

namespace {

std::string PadLeft(std::string text, int width) {
  // Text that is already wide enough is returned whole, never cut.
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

std::string ToChars(double value, std::chars_format format, int precision) {
  // The longest case is fixed notation: a sign, 309 integer digits, the point and the 20 decimals
  // FormatFixed allows, 331 characters in all.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
  return std::string(buffer, result.ptr);
}

// Sign, leading digit, point and "E+00": the part of the field that is not
// decimals.
constexpr int kScientificOverhead = 7;

}  // namespace

std::string FormatFixed(double Value, int Decimals) {
  return ToChars(Value, std::chars_format::fixed, std::clamp(Decimals, 0, 20));
}

std::string FormatScientific(double Value, int Width) {
  // Width 15 leaves 8 decimals, as in "-1.23456789E+00". A three-digit exponent makes the text one
  // character longer than the overhead assumes, and PadLeft lets it exceed the field.
  const int decimals = std::clamp(Width - kScientificOverhead, 1, 17);
  std::string text = ToChars(Value, std::chars_format::scientific, decimals);
  std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c == 'e' ? 'E' : c; });
  return PadLeft(std::move(text), Width);
}

std::string FormatGeneral(double Value) {
  return ToChars(Value, std::chars_format::general, 15);
}

std::string FormatInteger(int64_t Value, int Width) {
  // The longest int64_t, the minimum, takes 20 characters.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, Value);
  return PadLeft(std::string(buffer, result.ptr), Width);
}

}  // namespace qm::numeric
