// Where a chunk of a text may end so that the chunk and the next one are
// read as the text read whole reads them. No word, number or entity of the
// reading holds a blank (a control character, or a space while spaces are
// not allowed inside words), so a chunk that ends right after one never
// parts any of them; markup may hold blanks, so the blank must also lie
// outside every piece of markup that may still be open there. What follows
// that blank is not read with the chunk: it begins the next one. A chunk
// with no such place is read on (chunk_end_reading in buffer_processor.cpp)
// until it has one or the text ends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qm::textinput {

// A character that opens markup and those that close what it opens.
struct TMarkupOpening {
  char16_t opening = 0;
  std::u16string closings;
};

struct TChunkEndRules {
  std::vector<TMarkupOpening> markup;
  // The most characters after its opening that markup is looked for in.
  std::size_t markup_span = 0;
  // A space is allowed inside words: only a control character ends a chunk.
  bool spaces_join_words = false;
};

// A blank as the raw bytes and the decoded text both show it: a unit below
// 33. Decoding keeps every one and makes none, but for an entity.
inline bool IsBlankUnit(char32_t unit) { return unit <= u' '; }

// The number of characters of text, a decoded chunk, to read with it: the
// place right after its last control character that may end a chunk
// (above), so that a line begins a chunk where one can, else after its last
// such space; no blank that an entity stood for (made_blanks, in order)
// counts. 0 when none may.
template <typename Ch>
std::size_t ChunkEndIn(const std::basic_string<Ch>& text, const TChunkEndRules& rules,
                       const std::vector<std::size_t>& made_blanks);

// The blanks of text from place end on, those that entities stood for not
// counted.
template <typename Ch>
std::size_t BlanksFrom(const std::basic_string<Ch>& text, std::size_t end, const std::vector<std::size_t>& made_blanks);

}  // namespace qm::textinput
