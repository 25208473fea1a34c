// The hits of a text's plot found ahead of its turn, on the worker that
// compares the text with the reference corpus (kw_run_ahead.h), so that a
// run of many texts reads their source texts on all its threads while the
// main thread makes each text's lists, plots and files in the texts'
// order.
//
// The worker knows the words the passes kept, not yet the key words the
// list will keep of them (the number wanted, the order by keyness), so it
// seeks every kept word of keyness 0 or more: a word's hits do not depend
// on what other words are sought beside it. The plot then takes the hits of
// its own key words, in its own order, when the text was read as it would
// read it; otherwise it reads the text itself.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "keywords/kw_plot_hits.h"
#include "textinput/search_word_record.h"

namespace qm::textinput {
class TSearchWordItems;
}

namespace qm::keywords {

// What the word lists count every number as, when numbers are not words.
// A plot seeks it as the search-word syntax reads it, a number.
inline constexpr std::u16string_view kNumbersWord = u"#";

struct TKWPlotHitsAhead {
  TPlotReading reading;
  // By typed-in word: where its hits are in hits.positions.
  std::unordered_map<std::u16string, std::size_t> numbers;
  TPlotHits hits;
  // Text headers cut meanwhile: the main thread counts them in the shared
  // settings when it takes the hits, as its own reading would have.
  int32_t header_cuts = 0;
};

// Adds a key word to a plot's search words: literally, so that a key word
// holding "*", "?" or "/" is found as it stands, but for the numbers' word.
// False when it was there already.
bool AddPlotSearchWord(textinput::TSearchWordItems& sws, const std::u16string& word);

// A plot's key words as its search words, in the order of words, each
// typed in once (as a plot adds them).
std::vector<textinput::new_search_word_format_rec> PlotSearchWords(const std::vector<std::u16string>& words);

// The hits of words in the text reading reads; nullptr when the text could
// not be read or the reading was stopped. Any thread.
std::unique_ptr<TKWPlotHitsAhead> FindPlotHitsAhead(const std::vector<std::u16string>& words,
                                                    const TPlotReading& reading);

// The hits of key_words, in their order, from ahead into hits (whose
// positions are moved out of ahead): true when ahead read the text as
// reading reads it and sought every one of key_words. Main thread.
bool TakeHitsAhead(TKWPlotHitsAhead& ahead, const std::vector<textinput::new_search_word_format_rec>& key_words,
                   const TPlotReading& reading, TPlotHits& hits);

}  // namespace qm::keywords
