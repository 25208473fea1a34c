// The colour forms of settings files.
#include "views/ini_colours.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/rt/utf.h"
#include "platform/window/system_colours.h"

namespace qm::views {

namespace {

using platform::TColor;

// Converts colours to settings text and back with one table, searched by value for writing and by
// name for reading. ColourFromIniText narrows the text to ASCII, drops one leading "#", then tries
// the dotted form, the names and last a plain number. Red sits in the low byte of a colour, so
// 0x0000FF is clRed.
constexpr std::array<std::pair<TColor, const char*>, 22> kNamedColours{{
    {0x000000, "clBlack"},   {0x000080, "clMaroon"},  {0x008000, "clGreen"},
    {0x008080, "clOlive"},   {0x800000, "clNavy"},    {0x800080, "clPurple"},
    {0x808000, "clTeal"},    {0x808080, "clGray"},    {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},     {0x00FF00, "clLime"},    {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},    {0xFF00FF, "clFuchsia"}, {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},   {platform::clWindow, "clWindow"},
    {platform::clWindowText, "clWindowText"},         {platform::clHighlight, "clHighlight"},
    {platform::clHighlightText, "clHighlightText"},   {platform::clBtnFace, "clBtnFace"},
    {platform::clNone, "clNone"},
}};

bool AsciiOf(const std::u16string& text, std::string& ascii) {
  for (char16_t c : text) {
    if (c > 0x7F) return false;
    ascii.push_back(static_cast<char>(c));
  }
  return true;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Succeeds only when from_chars uses up the whole text, so an empty text, "12x" and a number too
// large for T fail. After "12x" value already holds 12, which is why callers pass a variable of
// their own and copy it on success.
template <class T>
bool WholeNumber(std::string_view digits, T& value, int base) {
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  return !digits.empty() && error == std::errc{} && end == digits.data() + digits.size();
}

// "r.g.b": exactly three decimal numbers.
bool FromDottedNumbers(std::string_view text, TColor& colour) {
  std::vector<std::string_view> parts;
  // A point at the end leaves an empty last part: "1.2." passes the count of three below and is
  // then refused by WholeNumber.
  for (std::size_t start = 0;;) {
    const auto dot = text.find('.', start);
    parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (parts.size() != 3) return false;
  std::array<uint32_t, 3> rgb{};
  for (std::size_t i = 0; i < 3; ++i)
    if (!WholeNumber(parts[i], rgb[i], 10)) return false;
  // "300.0.1" gives 44 + 0 + 65536 = 65580, since 300 modulo 256 is 44.
  colour = (rgb[0] % 256) + 256 * (rgb[1] % 256) + 65536 * (rgb[2] % 256);
  return true;
}

}  // namespace

std::u16string ColourToIniText(TColor colour) {
  for (const auto& [value, name] : kNamedColours)
    if (value == colour) return platform::Utf8ToUtf16(name);
  char hex[12];
  // "$", eight digits and the closing zero take 10 of the 12 characters.
  std::snprintf(hex, sizeof hex, "$%08X", colour);
  return platform::Utf8ToUtf16(hex);
}

bool ColourFromIniText(const std::u16string& text, TColor& colour) {
  std::string ascii;
  if (!AsciiOf(text, ascii)) return false;
  std::string_view value = ascii;
  if (!value.empty() && value.front() == '#') value.remove_prefix(1);
  // One point commits the text to the dotted form: "1.5" is refused for having two parts and is
  // not tried as a number.
  if (value.find('.') != std::string_view::npos) return FromDottedNumbers(value, colour);
  for (const auto& [named, name] : kNamedColours) {
    if (SameIgnoringCase(value, name)) {
      colour = named;
      return true;
    }
  }
  TColor number = 0;
  const bool read = value.starts_with('$') ? WholeNumber(value.substr(1), number, 16) : WholeNumber(value, number, 10);
  if (read) colour = number;
  return read;
}

}  // namespace qm::views
