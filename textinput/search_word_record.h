// One parsed search word as the search engine receives it, and the codes that
// stand for wildcards and marked tags inside its search text.
//
// A search text is UTF-16. Characters below 32 are never typed, so the codes
// 21..30 below cannot be mistaken for text; everything else in a search text
// is a character to find as it stands.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/text/word_search.h"

namespace qm::textinput {

// The typed symbols of the two word-sized wildcards.
inline constexpr char16_t any_word_symbol_char = u'@';
inline constexpr char16_t any_string_symbol_char = u'~';

inline constexpr char16_t kAnyStringCode = 21;  // any run of characters on the line
inline constexpr char16_t kTagEndCode = 24;     // an ignore-tag end character
inline constexpr char16_t kTagStartCode = 25;   // an ignore-tag start character
inline constexpr char16_t kAnyWordCode = 26;    // any one word
inline constexpr char16_t kNumberCode = 27;     // "#": one or more digits
inline constexpr char16_t kAnyCharCode = 28;    // "?": any one character
inline constexpr char16_t kWordRunCode = 29;    // "*": any run within a word
inline constexpr char16_t kLetterCode = 30;     // "^": a letter

// Flags of a search word (a byte set).
using TMySearchFlags = uint8_t;
inline constexpr TMySearchFlags kExactCaseFlag = platform::kSearchExactCase;      // 0x04
inline constexpr TMySearchFlags kAnchoredStartFlag = platform::kSearchAtWordStart;  // 0x10
inline constexpr TMySearchFlags kAnchoredEndFlag = platform::kSearchAtWordEnd;      // 0x20

// Indexes of the four case forms of a search text.
enum sw_copy_type : int { unchanged_copy, upper_copy, lower_copy, title_copy };

// Six ignore-tag start characters, then the six matching end characters; a
// zero start character means the pair is unused.
using ignore_tag_type = std::array<char16_t, 12>;

struct new_search_word_format_rec {
  std::u16string typed_in_widestr;  // one alternative as typed
  std::u16string search_text;       // wildcards and tag ends as codes
  // Case forms of search_text, one character for one, so that every copy
  // has the length of search_text.
  std::array<std::u16string, 4> copies;
  TMySearchFlags flags = 0;
  int32_t n_to_find = 0;  // below 1: no limit
  int32_t hits_found = 0;
  std::u16string sw_context_needed;
  int32_t spaces_in_sw = 0;
  int32_t spare = 0;  // free for the caller (the key-word plots keep a row here)
  bool ambiguous = false;
  bool auto_lemma_added = false;
  bool has_context_word = false;
  bool achou_suficiente = false;  // enough hits found
  bool contains_a_tag = false;
};

}  // namespace qm::textinput
