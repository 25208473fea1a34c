// Wildcards in tags and text markers. A tag as the user writes it may hold
// the wildcard characters "#" (one or more digits), "?", "*" and "^" (any one
// character) and "@" (any one character); TagWildcardConverted turns them into
// the control codes 27..31 so that they cannot be mistaken for text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "textinput/buffer_filters.h"

namespace qm::textinput {

inline constexpr char16_t kWildcardDigits = 27;
inline constexpr char16_t kWildcardStar = 29;
inline constexpr std::u16string_view tag_wildcards_converters = u"#?*^@";

std::u16string TagWildcardConverted(std::u16string_view tag);
inline bool IsTagWildcardCode(char16_t c) { return c >= 27 && c <= 31; }

// Matches the wildcard elements at text position p: code 27 takes one or more
// digits, the other codes any one character, any other element itself. Gives
// the position after the match, or -1.
template <typename Ch>
int32_t MatchTagWildcards(std::u16string_view elements, const std::basic_string<Ch>& text, const TKinds& kinds,
                          int32_t p);

}  // namespace qm::textinput
