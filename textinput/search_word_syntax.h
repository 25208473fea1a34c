// The syntax in which users type search words, and its translation into the
// search texts the buffer search understands.
//
//   cat/dog         two alternatives (when splitting at slashes is on)
//   ==Smith         exact case ("==" at either end)
//   walk*  *walk    the end with "*" is open; the other ends at a word edge
//   b?t  #th  ^     any one character, one or more digits, a letter
//   w*k             any run of characters within the word
//   the @ cat       any one word (any_word_symbol_char)
//   from ~ to       any run of characters on the line (any_string_symbol_char)
//   house context:=big   a context word that must be near
//   "?"             a character between two double quotes is taken literally
//   \t \n \r \\     a tab, line ends and a backslash
//
// A "/" with a double quote next to it does not split, so "/" can be searched
// for as a quoted character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "textinput/search_word_record.h"

namespace qm::textinput {

// Search texts longer than this are refused: hit lengths are 16-bit values.
inline constexpr int32_t kMaxSearchTextLength = 1000;

// The alternatives of a typed entry, in typed order. Double spaces are reduced
// to one first; with at_slashes the entry is cut at every "/" that is neither
// its first nor its last character and has no double quote next to it.
std::vector<std::u16string> SplitTypedSearchWords(std::u16string_view entry, bool at_slashes);

// Removes the end marks of s and returns its flags: "==" at either end gives
// exact case; an end without "*" is anchored at a word edge, an end with "*"
// loses the "*" and stays open.
TMySearchFlags SearchWordEndFlags(std::u16string& s);

// Parse_Retain takes every quoted character (and any character of the
// placeholder's own value) out of s into retained, leaving one placeholder
// for each; Parse_Translate turns the typed wildcard symbols into their codes;
// Parse_Restore puts the retained characters back, in order.
std::u16string Parse_Retain(std::u16string_view s, std::u16string& retained);
std::u16string Parse_Translate(std::u16string_view s);
std::u16string Parse_Restore(std::u16string_view s, std::u16string_view retained);

// The readable escapes \t, \n, \r and \\ as the characters they stand for;
// any other backslash stays as it is.
std::u16string QMFormattedReadableStringToWorkString(std::u16string_view s);

// Turns the start character of each used ignore-tag pair into kTagStartCode
// and, once one was found, its end character into kTagEndCode. True when a
// start (and, for a pair with an end character, an end) was found.
bool MarkTagSymbolsInSearchWord(const ignore_tag_type& ignore_tags, std::u16string& s);

// A copy of s in which each "<" with a ">" at or after it becomes
// kTagStartCode and the first such ">" kTagEndCode.
std::u16string MarkAngleTagsAsControlCodes(std::u16string_view s);

// Codes below 32 made printable for the log: kTagEndCode ">", kTagStartCode
// "<", any other a space.
std::u16string ControlCodesToVisible(std::u16string_view s);

// How one alternative becomes a record.
struct TSearchWordParsing {
  uint32_t lcid = 0;
  ignore_tag_type ignore_tags{};
  // The alternative is already in search-text form: only its end marks are
  // read; no context word, wildcard or tag translation.
  bool format_pre_checked = false;
};

// Makes the record of one alternative. False, with a readable reason in
// error, when the alternative cannot be searched for; a record whose
// search_text is empty is not an error (it is simply not added).
bool MakeSearchWordRecord(std::u16string_view alternative, const TSearchWordParsing& how,
                          new_search_word_format_rec& rec, std::u16string& error);

// A record that finds word exactly as it stands (any case), as a whole word:
// no character of it is a wildcard, a tag end or a mark of the syntax.
new_search_word_format_rec LiteralSearchWordRecord(std::u16string_view word, uint32_t lcid);

}  // namespace qm::textinput
