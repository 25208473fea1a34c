// Validity of defined names.
#include "gridxls/range_name_rules.h"
#include "gridxls/ascii_chars.h"

namespace qm::gridxls {

namespace {

constexpr std::size_t kMaxNameLength = 255;
constexpr char16_t kLastBuiltInCode = 13;

// The micro sign 0x00B5 is let through although the codes around it are refused.
bool IsForbidden(char16_t c) {
  if (c <= 0x002F) return true;
  if (c >= 0x003A && c <= 0x003E) return true;
  if (c == 0x0040 || c == 0x005B || c == 0x005D || c == 0x007B || c == 0x007D || c == 0x007E) return true;
  return c >= 0x007F && c <= 0x00BF && c != 0x00B5;
}

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
// One or two letters followed by one or more digits, and nothing else.
bool ReadsAsCellReference(std::u16string_view Name) {
  std::size_t letters = 0;
  while (letters < Name.size() && IsAsciiLetter(Name[letters])) ++letters;
  // AB12 reads as a reference and is refused as a name; ABC1 has three letters and passes.
  if (letters == 0 || letters > 2) return false;
  const std::u16string_view digits = Name.substr(letters);
  for (char16_t c : digits)
    if (!IsAsciiDigit(c)) return false;
  return !digits.empty();
}

}  // namespace

bool IsValidRangeName(std::u16string_view Name, uint16_t& OptionFlags) {
  if (Name.empty() || Name.size() >= kMaxNameLength) return false;
  if (Name == u"R" || Name == u"r") return false;
  // This test has to come before the IsForbidden loop, which refuses codes up to 0x002F and so
  // would turn built-in names away. The flag is added with OR, leaving the other option bits as
  // they were.
  if (Name.size() == 1 && Name[0] <= kLastBuiltInCode) {
    OptionFlags |= BuiltInNameFlag;
    return true;
  }
  for (char16_t c : Name)
    if (IsForbidden(c)) return false;
  // Below 'A' the loop has left just the digits and '?', so those may stand inside a name but not
  // first.
  if (Name[0] < u'A') return false;
  return !ReadsAsCellReference(Name);
}

}  // namespace qm::gridxls
