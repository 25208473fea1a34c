// The text forms of a chosen text's details, and the reading of a date a
// user typed into a plain list of texts.
#include <array>

#include "platform/rt/datetime.h"
#include "platform/rt/format.h"
#include "textinput/file_details.h"

namespace qm::textinput {

using namespace qm::platform;

namespace {

// Digits of value with the user's thousands separator between groups of 3.
std::u16string GroupedDigits(int64_t value) {
  std::u16string digits = IntToDecStr(value);
  // The index of the first digit: 1 after a minus sign, so that no separator is put right behind
  // the sign. "-123456" becomes "-123,456" where the separator is a comma.
  const std::size_t first = digits.empty() || digits[0] != u'-' ? 0 : 1;
  const char16_t separator = UserDefaultFormatSettings().thousands;
  // Working from the end keeps the places still to come unmoved by the insertions. For "1234567"
  // the separator goes in at 4, then at 1, and the loop stops at 1: "1,234,567".
  for (std::size_t at = digits.size(); at > first + 3; at -= 3) digits.insert(at - 3, 1, separator);
  return digits;
}

// Reads exactly width digits at pos; false when they are not all digits.
bool ReadDigits(std::u16string_view text, std::size_t& pos, std::size_t width, int32_t& value) {
  // pos moves only on success, but value may hold a partly read number after a failure.
  if (pos + width > text.size()) return false;
  value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    const char16_t c = text[pos + i];
    if (c < u'0' || c > u'9') return false;
    value = value * 10 + (c - u'0');
  }
  pos += width;
  return true;
}

bool Expect(std::u16string_view text, std::size_t& pos, char16_t c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

// Each step moves pos, and the || chains stop at the first part that does not fit. Month and day
// start at 1 for a year alone: "2001" means 1 January 2001, while "2001-05" gives 0 because a day
// must follow.
double UserStrDateAndTimeParsed(std::u16string_view text) {
  TDateParts parts;
  parts.month = 1;
  parts.day = 1;
  std::size_t pos = 0;
  if (!ReadDigits(text, pos, 4, parts.year)) return 0;
  if (pos < text.size()) {
    if (!Expect(text, pos, u'-') || !ReadDigits(text, pos, 2, parts.month) || !Expect(text, pos, u'-') ||
        !ReadDigits(text, pos, 2, parts.day))
      return 0;
    if (pos < text.size() && (!Expect(text, pos, u' ') || !ReadDigits(text, pos, 2, parts.hour) ||
                              !Expect(text, pos, u':') || !ReadDigits(text, pos, 2, parts.minute)))
      return 0;
    if (pos < text.size() && (!Expect(text, pos, u':') || !ReadDigits(text, pos, 2, parts.second))) return 0;
    // Anything left over spoils the date, as the "x" in "2001-05-03 10:20:30x" does.
    if (pos != text.size()) return 0;
  }
  TDateTime value = 0;
  // ReadDigits checks digits, not ranges, so a month of 13 gets this far; when the encoding fails,
  // the result is 0.
  if (!TryEncodeDateTime(parts, value)) return 0;
  return DateTimeToJulianAddingConst(value);
}

std::u16string TQMFileDetails::FormatJulianDateAsString(double aDate, TTimeLinePlotbase basis) {
  return JulianToStringRemovingConst(aDate, basis);
}

std::u16string TQMFileDetails::KindAsString(TFileContentsSet aKind) {
  if (aKind == TFileContentsSet::None) return u"?";
  struct TLetters {
    TFileContentsSet kinds;
    std::u16string_view letters;
  };
  // The order of the rows is the order of the letters: a set of Ansi and Zip gives "AZ". A set
  // that matches no row gives an empty text, not "?", so a new kind needs a row here.
  static constexpr std::array<TLetters, 6> kOrder{{
      {TFileContentsSet::Ansi, u"A"},
      {TFileContentsSet::UTF8, u"8"},
      {TFileContentsSet::UTF16BigEndian, u"UB"},
      {TFileContentsSet::UTF16, u"U"},
      {TFileContentsSet::Document | TFileContentsSet::RichText, u"D"},
      {TFileContentsSet::Zip, u"Z"},
  }};
  std::u16string text;
  for (const TLetters& entry : kOrder)
    if (Has(aKind, entry.kinds)) text += entry.letters;
  return text;
}

std::u16string TQMFileDetails::SizeAsString(int64_t ASize) { return GroupedDigits(ASize); }

std::u16string TQMFileDetails::WordsAsString(int32_t aWords) {
  return aWords <= 0 ? std::u16string(u"??") : GroupedDigits(aWords);
}

std::u16string TQMFileDetails::WantedAsString(TFileWantedType aWanted) {
  switch (aWanted) {
    case TFileWantedType::Used: return u"OK";
    case TFileWantedType::NotFound: return u"not found";
    case TFileWantedType::NotYetKnown: break;
  }
  return u"??";
}

}  // namespace qm::textinput
