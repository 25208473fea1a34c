// Where a chunk of a text may end so that the chunk and the next one are
// read as the text read whole reads them, found in the chunk as the
// stages that look at a whole chunk (entities, text markers and sentence
// ends, tags) have cleaned it, with more of the text after it than any of
// them looks ahead: a place where the reading rests, between two words and
// outside everything that may span characters (a tag, a translated tag, a
// text marker, a sentence end's look for the next letter). Every reader's
// words end at a space, a blank or punctuation that no later stage joins
// into a word, and markup after such a character starts no word, so:
//
// - after such a separator, when the character there starts no markup
//   that could have begun before it (a tag's tail);
// - or right after a run of markup that follows such a separator (or
//   begins the chunk), when the run ends there: its tags are whole before
//   the place, and the word after it begins as the text read whole begins
//   it.
//
// What comes after the place is read again as the next chunk, from the
// same byte of the text, which the character before the place is found by
// (an anchor, raw_text.h), so a chunk may end wherever the reading rests,
// in a line without a blank as in one with many, and a text is read in
// the memory of a few chunks whatever its shape. Only a single word longer
// than a chunk (letters joined by nothing but markup or characters allowed
// in words) has no such place; its chunk is read on until it has one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "textinput/chunk_text.h"

namespace qm::textinput {

// Spans (a, b) of a chunk's places p, a < p < b, where the sentence-end
// walk does not rest: inside a tag it passes over, among the non-letters
// after a sentence end up to the next letter, or, in a chunk the text goes
// on after, after a terminator or a tag whose reading depends on what
// follows the chunk (b past its end).
using TUnrestSpans = std::vector<std::pair<int32_t, int32_t>>;

// The characters that may tell the byte a chunk ends at (raw_text.h): what
// the decoding keeps one for one, as the same character at the same place,
// whatever else it does.
struct TAnchors {
  char16_t highest = 0xFFFF;
  std::u16string excluded;  // never anchors (an entity's name characters)

  bool Usable(char16_t c) const {
    return c <= highest && c != 0xFFFD && !(c >= 0xD800 && c <= 0xDFFF) && excluded.find(c) == std::u16string::npos;
  }
};

struct TRestRules {
  // The characters allowed inside words, which the late stages may make
  // word characters, in the chunk's width (8-bit codes as bytes).
  std::u16string allowables;
  // A "." or "," between digits joins them (middle characters in numbers).
  bool middle_chars_in_numbers = false;
  TAnchors anchors;
};

// The place to end a chunk at: the last place at or before nominal where
// the reading rests, after a control character (a line break) where there
// is one, else after a blank, else after any anchor; when none lies there,
// the first after nominal up to limit; 0 when none at all. chunk: the
// characters and kinds as the whole-chunk stages left them; decoded: the
// same characters as decoded, before the stages (for the anchors); made:
// the places (ascending) of characters an entity stood for, which are no
// anchors; unrest: where the sentence-end walk does not rest.
int32_t ChunkEndAtRest(const TChunkText& chunk, const TChunkText& decoded, const std::vector<std::size_t>& made,
                       const TUnrestSpans& unrest, const TRestRules& rules, int32_t nominal, int32_t limit);

}  // namespace qm::textinput
