// Plot hits found ahead; see kw_plot_ahead.h.
#include "keywords/kw_plot_ahead.h"

#include <utility>

#include "platform/toolhub/toolhub.h"
#include "textinput/search_word_items.h"

namespace qm::keywords {

bool AddPlotSearchWord(textinput::TSearchWordItems& sws, const std::u16string& word) {
  // The mode stays set on sws between calls, so it is chosen afresh for each word before the word
  // is added.
  sws.SetTakingEntriesLiterally(word != kNumbersWord);
  return sws.AddASearchWord(word);
}

std::vector<textinput::new_search_word_format_rec> PlotSearchWords(const std::vector<std::u16string>& words) {
  textinput::TSearchWordItems sws;
  // A repeated word is dropped here, so the records can be fewer than the words: a, b, a gives the
  // two records a and b.
  for (const std::u16string& word : words) AddPlotSearchWord(sws, word);
  std::vector<textinput::new_search_word_format_rec> records;
  records.reserve(static_cast<std::size_t>(sws.Count()));
  for (int32_t i = 0; i < sws.Count(); ++i) records.push_back(sws.GetSearchWordRec(i));
  return records;
}

std::unique_ptr<TKWPlotHitsAhead> FindPlotHitsAhead(const std::vector<std::u16string>& words,
                                                    const TPlotReading& reading) {
  auto ahead = std::make_unique<TKWPlotHitsAhead>();
  ahead->reading = reading;
  const std::vector<textinput::new_search_word_format_rec> key_words = PlotSearchWords(words);
  TPlotReading counting = reading;
  // Only the copy gets this callback, so ahead->reading keeps the caller's own for ReadsAlike. The
  // counter lives in the heap object, so its address holds when the pointer is returned.
  counting.reading.on_end_of_text_header_cut = [cuts = &ahead->header_cuts] { ++*cuts; };
  if (key_words.empty() || !FindPlotHits(key_words, counting, ahead->hits)) return nullptr;
  // Numbers index key_words, not words, because hits.positions follows the records left after
  // repeats are dropped.
  for (std::size_t i = 0; i < key_words.size(); ++i) ahead->numbers.emplace(key_words[i].typed_in_widestr, i);
  return ahead;
}

bool TakeHitsAhead(TKWPlotHitsAhead& ahead, const std::vector<textinput::new_search_word_format_rec>& key_words,
                   const TPlotReading& reading, TPlotHits& hits) {
  // Every check comes before the first move, so a false result leaves ahead and hits untouched and
  // ComputePlots can still read the text into the same hits.
  if (!ahead.reading.ReadsAlike(reading)) return false;
  std::vector<std::size_t> numbers;
  numbers.reserve(key_words.size());
  // A plot's key words differ from each other (it adds a word once); the
  // hits of each are moved out once.
  std::vector<bool> taken(ahead.hits.positions.size(), false);
  for (const textinput::new_search_word_format_rec& word : key_words) {
    const auto at = ahead.numbers.find(word.typed_in_widestr);
    if (at == ahead.numbers.end() || taken[at->second]) return false;
    taken[at->second] = true;
    numbers.push_back(at->second);
  }
  hits = {};
  hits.words_in_text = ahead.hits.words_in_text;
  hits.positions.reserve(numbers.size());
  // With a, b, c sought ahead and c, a wanted, numbers is 2, 0. The moved lists stay behind
  // emptied, so ahead serves one successful take.
  for (std::size_t n : numbers) hits.positions.push_back(std::move(ahead.hits.positions[n]));
  if (!ahead.hits.contexts.empty())
    for (std::size_t n : numbers) hits.contexts.push_back(std::move(ahead.hits.contexts[n]));
  // Reached only on success: after a false result the plot's own reading counts its cuts itself.
  for (int32_t i = 0; i < ahead.header_cuts; ++i) platform::IncTimesEndOfTextHeaderCut();
  ahead.header_cuts = 0;
  return true;
}

}  // namespace qm::keywords
