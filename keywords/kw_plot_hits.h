// The hits a key-word plot shows, found in one pass over its source text:
// the text is read and cleaned as a concordance reads it, its words are
// counted as the concordance counts them (so the word numbers are those a
// concordance line has), and each word is looked up once among the key
// words (kw_key_word_forms.h). Only the word numbers are kept, and the
// text around each hit when the plot settings ask for it: the plot, its
// links and clusters need nothing more of a hit.
#pragma once

#include <cstdint>
#include <vector>

#include <string>

#include "platform/toolhub/records.h"
#include "textinput/chosen_file_records.h"
#include "textinput/chunk_stream.h"
#include "textinput/reading_settings.h"
#include "textinput/search_word_record.h"

namespace qm::keywords {

struct TPlotHits {
  // Running words of the text.
  int32_t words_in_text = 0;
  // By key word: the word numbers (from 1) of its hits, ascending.
  std::vector<std::vector<int32_t>> positions;
  // By key word, beside its positions, the text around each hit; empty
  // when no context was asked for.
  std::vector<std::vector<std::u16string>> contexts;
};

// What a plot reads its text with: the text, the text settings its word
// list was made with, and the shared settings as they stand when the plot
// is asked for. Taken on the main thread, which alone reads the shared
// settings; any thread may then read the text.
struct TPlotReading {
  textinput::TChosenFileDetailsFullRec details;
  uint32_t lcid = 0;  // the language the key words are sought in
  bool requiring_precomposed = false;
  platform::textsett_rec32 text_settings;
  textinput::TReadingSettings reading;
  bool may_save_buffer_file = false;
  // Characters of text kept around each hit; 0 keeps none.
  int32_t context_characters = 0;
  // The text is read in chunks of about this many bytes; the hits do not
  // depend on it.
  int64_t chunk_bytes = textinput::kChunkBytes;

  // The text at path is the one read. Any thread.
  void SetText(const std::string& path);
  // The text is read with these settings. Any thread.
  void SetTextSettings(const platform::textsett_rec32& settings);
  // The same text, as large as it was, read the same way: the same hits.
  // The reading settings beyond the text settings are the run's and are
  // not compared.
  bool ReadsAlike(const TPlotReading& other) const;
};

// A text to be read in the language lcid with text_settings, under the
// other shared settings now (SetText names it). Main thread only.
TPlotReading PlotReadingNow(uint32_t lcid, const platform::textsett_rec32& text_settings);

// Reads the text for key_words (literal search words). False when the text
// cannot be read or is empty, or the reading was stopped. Any thread: only
// the main thread yields to the message loop and shows progress.
bool FindPlotHits(const std::vector<textinput::new_search_word_format_rec>& key_words, const TPlotReading& reading,
                  TPlotHits& hits);

}  // namespace qm::keywords
