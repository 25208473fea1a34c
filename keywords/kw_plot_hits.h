// The hits a key-word plot shows, found in one pass over its source text:
// the text is read and cleaned as a concordance reads it, its words are
// counted as the concordance counts them (so the word numbers are those a
// concordance line has), and each word is looked up once among the key
// words (kw_key_word_forms.h). Only the word numbers are kept: the plot,
// its links and clusters need nothing more of a hit.
#pragma once

#include <cstdint>
#include <vector>

#include "textinput/chosen_file_records.h"
#include "textinput/search_word_record.h"
#include "textinput/text_tag_handler.h"

namespace qm::keywords {

struct TPlotHits {
  // Running words of the text.
  int32_t words_in_text = 0;
  // By key word: the word numbers (from 1) of its hits, ascending.
  std::vector<std::vector<int32_t>> positions;
};

// Reads the text of details for key_words (literal search words) in the
// language lcid. False when the text cannot be read or is empty, or the
// reading was stopped.
bool FindPlotHits(const std::vector<textinput::new_search_word_format_rec>& key_words, uint32_t lcid,
                  bool requiring_precomposed, const textinput::TChosenFileDetailsFullRec& details,
                  textinput::TTextTagHandler& tags, TPlotHits& hits);

}  // namespace qm::keywords
