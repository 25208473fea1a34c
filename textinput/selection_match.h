// Finding a selection criterion or select-within context in a chunk: the
// first occurrence of its text (exact case), then its follow-up text
// somewhere from there on, then, when asked, its pattern of character codes
// against the kinds of the characters right after the text (27 one or more
// digits, 30 a letter, any other code any one character).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "textinput/buffer_filters.h"
#include "textinput/reading_settings.h"

namespace qm::textinput {

inline constexpr char16_t kPatternDigits = 27;
inline constexpr char16_t kPatternLetter = 30;

// The strings of a record in the width of the text they are sought in; the
// 8-bit form holds at most 80 characters of each string.
template <typename Ch>
struct TSelectionStrings {
  std::basic_string<Ch> text;
  std::basic_string<Ch> follow_up;
  std::u16string pattern;
  bool test_pattern = false;
};

TSelectionStrings<char16_t> WideSelectionStrings(const TSelectionRecord& rec);
TSelectionStrings<char> AnsiSelectionStrings(const TSelectionRecord& rec, uint32_t code_page);

inline constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

// Position of the matching occurrence at or after from, or kNotFound. Only
// the first occurrence of the text is tried.
template <typename Ch>
std::size_t FindSelection(const TSelectionStrings<Ch>& sel, const std::basic_string<Ch>& text, const TKinds& kinds,
                          std::size_t from = 0);

}  // namespace qm::textinput
