// Writing and reading the values of the settings text files.
#include "platform/toolhub/field_values.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/rt/utf.h"

namespace qm::platform {

namespace {

// Digits are the fewest that read back to the same value of TFloat, so the type matters: the float
// 0.1f gives "0.1", while the same number widened to double would give "0.10000000149011612". 64
// characters hold the longest such double.
template <class TFloat>
std::string FormatShortest(TFloat v) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// The whole text must be one finite number: "1.5x" fails because reading stops at the x, "1e999"
// because it overflows, and "inf" or "nan" at the isfinite test. A leading space or plus sign is
// refused too. v keeps its old value on failure.
template <class TFloat>
bool ParseDecimal(std::string_view text, TFloat& v, std::string& why) {
  TFloat parsed{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) {
    why = "\"" + std::string(text) + "\" is not a decimal number";
    return false;
  }
  v = parsed;
  return true;
}

bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

std::string HexEscape(char16_t unit) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(unit));
  return buffer;
}

// Bytes that do not survive the trip to UTF-16 and back unchanged are refused, so a damaged text
// is reported instead of being read as something else.
bool IsWellFormedUtf8(std::string_view text) { return Utf16ToUtf8(Utf8ToUtf16(text)) == text; }

}  // namespace

std::string FormatFieldValue(bool v) { return v ? "true" : "false"; }

std::string FormatFieldValue(int64_t v) { return std::to_string(v); }

// Always eight digits, so 255 gives 0x000000FF. The 0x prefix is what makes the whole-number
// parser read it back as hexadecimal.
std::string FormatFieldValue(uint32_t v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(v));
  return buffer;
}

std::string FormatFieldValue(float v) { return FormatShortest(v); }
std::string FormatFieldValue(double v) { return FormatShortest(v); }

std::string FormatFieldValue(const std::u16string& v) {
  std::string out = "\"";
  for (std::size_t i = 0; i < v.size(); ++i) {
    const char16_t unit = v[i];
    // A complete surrogate pair has to be recognised before the tests below, which would escape
    // its two halves one by one. D83D DE00 is converted as one character, and the extra ++i steps
    // over its second half.
    const bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < v.size() && v[i + 1] >= 0xDC00 && v[i + 1] <= 0xDFFF;
    if (pair) {
      out += Utf16ToUtf8(v.substr(i, 2));
      ++i;
    } else if (unit == u'"') {
      out += "\\\"";
    } else if (unit == u'\\') {
      out += "\\\\";
    } else if (unit == u'\n') {
      out += "\\n";
    } else if (unit == u'\r') {
      out += "\\r";
    } else if (unit == u'\t') {
      out += "\\t";
    } else if (unit < 0x20 || unit == 0x7F || IsSurrogate(unit)) {
      out += HexEscape(unit);
    } else {
      out += Utf16ToUtf8(std::u16string_view(&unit, 1));
    }
  }
  return out + "\"";
}

bool ParseFieldValue(std::string_view text, bool& v, std::string& why) {
  if (text == "true" || text == "yes" || text == "1") {
    v = true;
  } else if (text == "false" || text == "no" || text == "0") {
    v = false;
  } else {
    why = "\"" + std::string(text) + "\" is not true or false";
    return false;
  }
  return true;
}

bool ParseFieldValue(std::string_view text, int64_t least, int64_t most, int64_t& v, std::string& why) {
  std::string_view digits = text;
  int base = 10;
  bool negative = false;
  if (digits.starts_with('-')) {
    negative = true;
    digits.remove_prefix(1);
  }
  if (digits.starts_with("0x") || digits.starts_with("0X")) {
    base = 16;
    digits.remove_prefix(2);
  }
  // The sign and prefix are already removed, so "-0x10" arrives here as 10 in base 16 and ends as
  // -16. Reading into an unsigned type refuses a second minus sign.
  uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
    why = "\"" + std::string(text) + "\" is not a whole number";
    return false;
  }
  // Negative numbers reach one further than positive ones: 2^63 is valid only with a minus sign.
  // Subtracting from 0 in unsigned arithmetic avoids the signed overflow that negating it would
  // cause. Without the representable test, 18446744073709551615 would turn into -1 and could pass
  // the range check.
  constexpr uint64_t kLargestMagnitude = uint64_t{1} << 63;
  const bool representable = negative ? magnitude <= kLargestMagnitude : magnitude < kLargestMagnitude;
  const int64_t n = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  if (!representable || n < least || n > most) {
    why = "\"" + std::string(text) + "\" is outside " + std::to_string(least) + " .. " + std::to_string(most);
    return false;
  }
  v = n;
  return true;
}

bool ParseFieldValue(std::string_view text, float& v, std::string& why) { return ParseDecimal(text, v, why); }
bool ParseFieldValue(std::string_view text, double& v, std::string& why) { return ParseDecimal(text, v, why); }

bool ParseFieldValue(std::string_view text, std::u16string& v, std::string& why) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
    why = "a text must stand between double quotes";
    return false;
  }
  text = text.substr(1, text.size() - 2);
  std::u16string out;
  std::size_t plain_start = 0;
  // Converts the unescaped run from plain_start up to end in one piece, so multi-byte characters
  // are not split. Scanning by bytes works because neither a quote nor a backslash occurs inside a
  // multi-byte UTF-8 character.
  auto flush_plain = [&](std::size_t end) {
    const std::string_view plain = text.substr(plain_start, end - plain_start);
    if (!IsWellFormedUtf8(plain)) return false;
    out += Utf8ToUtf16(plain);
    return true;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') {
      why = "a double quote inside the text must be written \\\"";
      return false;
    }
    if (text[i] != '\\') continue;
    if (!flush_plain(i)) {
      why = "the text is not well-formed UTF-8";
      return false;
    }
    if (i + 1 == text.size()) {
      why = "the text ends with a lone \\";
      return false;
    }
    const char kind = text[++i];
    switch (kind) {
      case '"': out += u'"'; break;
      case '\\': out += u'\\'; break;
      case 'n': out += u'\n'; break;
      case 'r': out += u'\r'; break;
      case 't': out += u'\t'; break;
      case 'u': {
        unsigned unit = 0;
        // i is still inside the text, so substr cannot throw; near the end it returns fewer than
        // four characters, which the size test refuses.
        const std::string_view hex = text.substr(i + 1, 4);
        auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), unit, 16);
        if (hex.size() != 4 || ec != std::errc() || end != hex.data() + hex.size()) {
          why = "\\u must be followed by four hexadecimal digits";
          return false;
        }
        out += static_cast<char16_t>(unit);
        // Leaves i on the last hex digit, so the next plain run starts just after it.
        i += 4;
        break;
      }
      default:
        why = std::string("\\") + kind + " is not one of \\\" \\\\ \\n \\r \\t \\uXXXX";
        return false;
    }
    plain_start = i + 1;
  }
  if (!flush_plain(text.size())) {
    why = "the text is not well-formed UTF-8";
    return false;
  }
  // Assigned only once the whole text is accepted; an error leaves v as it was.
  v = std::move(out);
  return true;
}

}  // namespace qm::platform
