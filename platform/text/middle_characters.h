// Characters that the user allows inside words (apostrophes, hyphens) and
// separators inside numbers: their kinds are rewritten so that the word
// scanner keeps them in the word instead of ending the word there.
//
// The scanner starts a word at a character with 0x200 and the alpha or digit
// bit, and continues it over characters with 0x200 and the alpha or digit
// bit, or 0x200 alone. So:
//   - an allowed character between two word characters becomes 0x200 alone
//     ("don't", "well-known"); with allowAtRight also one that follows a
//     word character and ends the word ("students'");
//   - with allowAtLeft, an allowed character that precedes a word character
//     and follows none becomes alpha (0x300) so that it starts the word
//     ("'tis");
//   - in numbers, "." and "," between two digits become digits (0x204), so
//     "3.14" and "1,000" are one word each.
// Characters whose kinds carry the markup bit 0x0800 are neither changed nor
// counted as word characters. 8-bit text is read in the code page of lcid.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/text/languages.h"

namespace qm::platform {

// count characters at text (UTF-16 units when unicode, else bytes) with their
// kinds; false, changing nothing, when text is null, count is negative or
// kinds is shorter than count.
bool HandleMiddleChars(const void* text, std::span<uint16_t> kinds,
                       std::u16string_view allowables, int32_t count,
                       bool unicode, bool allowAtRight, bool allowAtLeft,
                       uint32_t lcid = kDefaultLCID);

// Does nothing unless allowed is set (the text settings' choice of middle
// characters in numbers).
bool HandleMiddleCharsInNumbers(const void* text, std::span<uint16_t> kinds,
                                int32_t count, bool unicode, bool allowed,
                                uint32_t lcid = kDefaultLCID);

}  // namespace qm::platform
