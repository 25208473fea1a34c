// Rewriting the kinds of allowed characters inside words and numbers.
#include "platform/text/middle_characters.h"

#include <algorithm>
#include <string>

#include "platform/text/char_kinds.h"
#include "platform/text/code_pages.h"

namespace qm::platform {
namespace {

// Rewrites, in place, the kind bits of allowed characters so that they join the words or numbers
// around them. Both public functions check their arguments, turn the allowed characters into
// buffer units once, then walk the kinds from left to right and look only at direct neighbours.
// The text itself is only read; the kinds array carries the result.
constexpr uint16_t kMarkup = 0x0800;
constexpr uint16_t kWordStarting = kCharAlpha | kCharDefined;
constexpr uint16_t kNumberContinuing = kCharDigit | kCharDefined;

// Passes 0x300, 0x204 and 0x200 alone. A value with 0x200 and some other bit, but neither alpha
// nor digit, fails; hence the equality test.
bool IsWordKinds(uint16_t kinds) {
  if ((kinds & kMarkup) || !(kinds & kCharDefined)) return false;
  return (kinds & (kCharAlpha | kCharDigit)) != 0 || kinds == kCharDefined;
}

bool IsDigitKinds(uint16_t kinds) {
  return !(kinds & kMarkup) && (kinds & kCharDigit) && (kinds & kCharDefined);
}

// The characters of allowables as the units of the buffer: UTF-16 units, or
// for 8-bit text the single bytes that stand for them in the page.
std::u16string UnitsOf(std::u16string_view allowables, bool unicode,
                       uint32_t lcid) {
  if (unicode) return std::u16string(allowables);
  std::u16string units;
  const uint32_t codePage = LCIDToCodePage(lcid);
  for (char16_t c : allowables) {
    std::string bytes;
    // A character that the page lacks can come back as '?'. It is dropped unless it really was
    // '?', or question marks in the text would count as allowed characters.
    if (WideCharToMultiByte(codePage, std::u16string_view(&c, 1), bytes) &&
        bytes.size() == 1 && (bytes[0] != '?' || c == u'?'))
      units += static_cast<char16_t>(static_cast<unsigned char>(bytes[0]));
  }
  return units;
}

char16_t UnitAt(const void* text, bool unicode, std::size_t i) {
  return unicode ? static_cast<const char16_t*>(text)[i]
                 : static_cast<char16_t>(
                       static_cast<const unsigned char*>(text)[i]);
}

bool ValidArguments(const void* text, std::span<uint16_t> kinds,
                    int32_t count) {
  // The sign is tested before the cast, because a negative count would turn into a huge size.
  return text != nullptr && count >= 0 &&
         kinds.size() >= static_cast<std::size_t>(count);
}

}  // namespace

bool HandleMiddleChars(const void* text, std::span<uint16_t> kinds,
                       std::u16string_view allowables, int32_t count,
                       bool unicode, bool allowAtRight, bool allowAtLeft,
                       uint32_t lcid) {
  if (!ValidArguments(text, kinds, count)) return false;
  const std::u16string units = UnitsOf(allowables, unicode, lcid);
  const std::size_t length = static_cast<std::size_t>(count);
  for (std::size_t i = 0; i < length; ++i) {
    if ((kinds[i] & kMarkup) ||
        units.find(UnitAt(text, unicode, i)) == std::u16string::npos)
      continue;
    // Earlier rewrites are visible here. With allowAtRight and an allowed hyphen, the first hyphen
    // of "a--b" becomes 0x200 and then serves as the word character before the second.
    const bool wordBefore = i > 0 && IsWordKinds(kinds[i - 1]);
    const bool wordAfter = i + 1 < length && IsWordKinds(kinds[i + 1]);
    if (wordBefore && (wordAfter || allowAtRight))
      kinds[i] = kCharDefined;
    else if (!wordBefore && wordAfter && allowAtLeft)
      kinds[i] = kWordStarting;
  }
  return true;
}

bool HandleMiddleCharsInNumbers(const void* text, std::span<uint16_t> kinds,
                                int32_t count, bool unicode, bool allowed,
                                uint32_t lcid) {
  if (!ValidArguments(text, kinds, count)) return false;
  if (!allowed) return true;
  const std::u16string separators = UnitsOf(u".,", unicode, lcid);
  const std::size_t length = static_cast<std::size_t>(count);
  // Starting at 1 and testing i + 1 < length gives each position two neighbours, with no
  // subtraction that could wrap at length 0.
  for (std::size_t i = 1; i + 1 < length; ++i) {
    if (!(kinds[i] & kMarkup) &&
        separators.find(UnitAt(text, unicode, i)) != std::u16string::npos &&
        IsDigitKinds(kinds[i - 1]) && IsDigitKinds(kinds[i + 1]))
      kinds[i] = kNumberContinuing;
  }
  return true;
}

}  // namespace qm::platform
