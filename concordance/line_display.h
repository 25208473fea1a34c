// How a concordance line is shown: the display string built from the line
// text, with the hit, the context words and the line's tags as coloured
// runs; tags of hidden kinds taken out; optionally the hits of all lines
// aligned, the line cut to the hit's sentence or blanked outside a pair of
// only-within tags; and, for text output, markers before the context word
// and the hit, and the hit centred in a fixed width.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "concordance/concord_entry_rec.h"
#include "concordance/tag_positions.h"

namespace qm::concordance {

// Bits of the display options (settings 1744).
inline constexpr uint8_t kDisplayHideOtherTags = 0x01;
inline constexpr uint8_t kDisplaySentenceOnly = 0x08;
inline constexpr uint8_t kDisplayOnlyWithinTags = 0x10;

// A line ready to be drawn or written out.
struct TDisplayLine {
  std::u16string text;
  int32_t hit_position = 0;  // 0-based index of the hit's first character in text
  int32_t hit_length = 0;
  TSortAndTagMergedList spans;
  bool found_both_ends_of_sentence = false;
  bool showing_empty_tag_by_SW = false;  // the last tag of the line is shown and is an empty element
};

// The only-within tags (a start and an end tag) of the list; empty strings
// when none are set.
struct TOnlyWithinTags {
  std::u16string start;
  std::u16string end;
};

// What the list marks in a line beyond its hit and context words: the word
// positions of the sort levels (types 0..10; -1 for a level that sorts on
// something else), the positions holding the highlighted word, and whether
// a hidden tag-file tag leaves its word coloured instead.
struct TLineEmphasis {
  std::array<int32_t, 3> sort_positions{-1, -1, -1};
  bool highlight_active = false;
  std::bitset<104> highlight_positions;
  bool colour_words_of_hidden_tags = false;
};

// Whether tags of a kind are shown under the hide options (settings 1766)
// and the display options (settings 1744).
bool TagKindShown(int32_t kind, uint8_t flags1766, uint8_t flags1744);

// A word's 1-based position in the display string.
inline int32_t PositionInLine(int32_t midpoint, int32_t start) { return start + midpoint + 1; }
// The length of the run of letters and digits that begins at the first
// letter or digit at or after the 1-based index.
int32_t WordLengthAt(std::u16string_view s, int32_t index);

// text is the line text. fattest is the longest hit of all lines (used when
// align is set). The runs are those of the words of every position (the
// search word; highlighted and sort-level words), of the context words and
// of the tags ahead of the last word, each tag placed at the word it
// precedes; they are in text order and follow the characters of hidden
// tags out of the string.
TDisplayLine BuildDisplayLine(std::u16string text, const TConcordEntryRec& line, uint8_t flags1744,
                              uint8_t flags1766, bool align, int32_t fattest, const TOnlyWithinTags& only_within = {},
                              const TLineEmphasis& emphasis = {});

// Blanks the hit's characters and widens the hit's field to fattest, so
// that the words after every hit start in the same column.
void AlignLineOnHit(std::u16string& s, TConcordEntryRec& line, int32_t fattest);
// Blanks what precedes the hit's sentence and cuts what follows it. True
// when both ends of the sentence were found.
bool CutToSentence(std::u16string& s, int32_t midpoint);
// Every visible character before the last start tag ahead of the hit and
// after the end tag that follows it becomes an ellipsis (U+2026). Nothing
// changes when either tag is missing.
void BlankOutsideOnlyTags(std::u16string& s, int32_t midpoint, const TOnlyWithinTags& tags);

// Text output: context_marker goes before the first context word that is
// not the hit, sw_marker right before the hit; the hit position follows.
void InsertTextMarkers(TDisplayLine& d, const TConcordEntryRec& line, std::u16string_view context_marker,
                       std::u16string_view sw_marker);
// Text output: characters_to_copy characters with the hit in the middle,
// padded with spaces at the left when the line starts too late.
void CentreTextLine(TDisplayLine& d, int32_t characters_to_copy);

}  // namespace qm::concordance
