// Edits that a concordance writes back into its source texts: a marker
// element with the category set on a line, inserted at the line's hit, or
// the spaces of a multi-word search word joined at each hit; and the
// marking of lines whose hit is a stop-list word. Texts are changed only
// through the source-text routines, which back each text up first and
// change only the edited span; the byte positions of the other lines of a
// text move by exactly the bytes inserted, in the text's own encoding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "concordance/concordance_list.h"
#include "textinput/search_word_items.h"
#include "textinput/source_edits.h"

namespace qm::concordance {

// What one run of edits writes: the joining character for search words, the
// editor's initials, and whether each edit is logged (logPath) and named
// after its log line.
struct TSourceEditRequest {
  textinput::TModifySourceTexts how = textinput::TModifySourceTexts::mst_none;
  std::u16string SW_char;
  std::u16string initials;
  bool dated = false;
  std::string logPath;
};

// Returns the number of markers inserted. Missing or read-only texts are
// passed over.
int32_t ModifySourceTexts(TConcordanceList& list, const textinput::TSearchWordItems& search_words,
                          const TSourceEditRequest& request);

// Every other line of the same text whose hit lies after row's moves by
// inserted_bytes.
void ShiftLaterBytePositions(TConcordanceList& list, int32_t row, int32_t inserted_bytes);

// The hit's characters in the line text (the word at position 50).
std::u16string HitTextFromLine(const std::u16string& text, const TConcordEntryRec& line);

// Marks deleted the lines whose hit is word (case aside), counting them as
// stop-listed tokens.
void MarkStopListWord(TConcordanceList& list, const std::u16string& word, int32_t out_of, int32_t index);

}  // namespace qm::concordance
