// The values of a settings text file as a person reads and types them:
// true/false, whole numbers, colours as 0x00BBGGRR, decimals written so
// that they read back to the same bits, and texts in double quotes with
// \" \\ \n \r \t and \uXXXX escapes (UTF-8 otherwise).
//
// Parse* return false with why set when the text is not a value of the
// type (a number out of its range, a text without its quotes, ...).
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace qm::platform {

std::string FormatFieldValue(bool v);
std::string FormatFieldValue(int64_t v);
// Colours and other bit patterns.
std::string FormatFieldValue(uint32_t v);
std::string FormatFieldValue(float v);
std::string FormatFieldValue(double v);
std::string FormatFieldValue(const std::u16string& v);

bool ParseFieldValue(std::string_view text, bool& v, std::string& why);
// Accepts least .. most, in decimal or (from 0x) hexadecimal.
bool ParseFieldValue(std::string_view text, int64_t least, int64_t most, int64_t& v,
                     std::string& why);
bool ParseFieldValue(std::string_view text, float& v, std::string& why);
bool ParseFieldValue(std::string_view text, double& v, std::string& why);
bool ParseFieldValue(std::string_view text, std::u16string& v, std::string& why);

// Whole numbers of any width (and enumerations, by their number) through
// the 64-bit forms, within the range of their type.
template <class T>
  requires(std::is_integral_v<T> || std::is_enum_v<T>) && (!std::is_same_v<T, bool>)
std::string FormatFieldValue(T v) {
  using TNumber = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
  if constexpr (std::is_same_v<TNumber, uint32_t>)
    return FormatFieldValue(static_cast<uint32_t>(v));
  else
    return FormatFieldValue(static_cast<int64_t>(static_cast<TNumber>(v)));
}

template <class T>
  requires(std::is_integral_v<T> || std::is_enum_v<T>) && (!std::is_same_v<T, bool>)
bool ParseFieldValue(std::string_view text, T& v, std::string& why) {
  using TNumber = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
  int64_t n = 0;
  if (!ParseFieldValue(text, std::numeric_limits<TNumber>::min(), std::numeric_limits<TNumber>::max(), n, why))
    return false;
  v = static_cast<T>(static_cast<TNumber>(n));
  return true;
}

}  // namespace qm::platform
