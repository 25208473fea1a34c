// The buffer search under the search engine: finds the next place in a
// classified chunk of text (8-bit or UTF-16, with its kinds array) where a
// search text matches, and counts the words and text units it passes on the
// way (search_stats.h).
//
// Matching, element by element of the search text:
//   a character        equals the text character in one of the case copies
//   kAnyCharCode       any one character that is not a control character
//   kLetterCode        one letter
//   kNumberCode        one or more digits (at most kMaxWordCharacters)
//   kWordRunCode       any run (possibly empty) of word characters (at most
//                      kMaxWordCharacters)
//   kAnyWordCode       one whole word
//   kAnyStringCode     a run of 1 to kMaxAnyStringCharacters characters that
//                      does not cross a control character (a line end)
//   kTagStart/EndCode  the marked tag end in the text
// A word character is one the word scanner keeps in a word: a letter or digit,
// a character the settings allow inside words (kinds 0x200 alone), or markup
// inside a word. With anchoring, a hit may not begin or end inside a word.
// When tags are skipped, markup (kinds bit 0x0800, except a sentence end) is
// passed over between elements and never matches a character of the search
// text; when punctuation is skipped, punctuation that the search text does
// not ask for is passed over between elements. A hit always begins with a
// matched character and spans at least one character.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "textinput/search_stats.h"

namespace qm::textinput {

inline constexpr int32_t kMaxAnyStringCharacters = 200;
// The longest word a word list keeps.
inline constexpr int32_t kMaxWordCharacters = 255;
// Hit lengths are reported as 16-bit values.
inline constexpr int32_t kMaxHitCharacters = 32767;

// Called as the scan passes the end of a unit with the unit's number and its
// length in words (units without words are not reported).
using TStructureEndProc = std::function<void(int32_t number, int32_t length)>;
extern TStructureEndProc HandleSentenceEndProc;
extern TStructureEndProc HandleParagraphEndProc;
extern TStructureEndProc HandleHeadingEndProc;
extern TStructureEndProc HandleSectionEndProc;

// The three case copies of a search text in the width of the buffer, all of
// the same length; for an exact-case search all three are the typed form.
template <typename Ch>
struct TWantedText {
  std::basic_string_view<Ch> upper, lower, title;
  bool anchored_start = false;
  bool anchored_end = false;
};

struct TBufferSearchOptions {
  bool skip_punctuation = false;
  // When set (a search that ignores case), a character of a UTF-16 text
  // also matches where its upper case in this language is the one wanted:
  // the Greek final sigma, the Turkish dotless i and their like match as
  // the word lists, which upper-case their words, count them.
  std::optional<uint32_t> fold_lcid;
  bool skip_tags = false;
  // The text marks the ends of sentences, paragraphs, headings and sections
  // (markers 15, 17, 19, 21 were found); without end marks a start mark
  // closes the unit before it.
  std::array<bool, kUnitKinds> unit_ends_marked{};
};

// How far the counting has gone through one chunk, so that a search that
// resumes after a hit does not count anything twice.
struct TBufferScan {
  TSearchStatsRec stats;
  int32_t counted_to = 0;  // characters before this one are counted
  bool in_word = false;
  bool in_heading = false;
  std::array<int32_t, kUnitKinds + 1> unit_start_words{};  // by unit 1..4
};

struct TBufferHit {
  int32_t position = -1;        // index of the hit's first character
  int32_t hit_characters = 0;   // characters the hit spans
  int32_t exact_hit_len = 0;    // of them, those matched (not passed over)
  TSearchStatsRec stats;        // the counts at the hit
  bool in_heading = false;
};

// Looks for wanted in text from index from on. kinds holds one entry per
// character of text (entries beyond its end count as 0). True with hit
// filled at the first match; false when there is none, after counting to
// the end of the text.
bool NewFindWantedInBuffer(std::string_view text, std::span<const uint16_t> kinds, int32_t from,
                           const TWantedText<char>& wanted, const TBufferSearchOptions& options, TBufferScan& scan,
                           TBufferHit& hit);
bool NewFindWantedInBuffer(std::u16string_view text, std::span<const uint16_t> kinds, int32_t from,
                           const TWantedText<char16_t>& wanted, const TBufferSearchOptions& options,
                           TBufferScan& scan, TBufferHit& hit);

// Counts the characters of the chunk before index to (see TBufferScan).
void CountBufferUpTo(std::span<const uint16_t> kinds, int32_t to, const TBufferSearchOptions& options,
                     TBufferScan& scan);

}  // namespace qm::textinput
