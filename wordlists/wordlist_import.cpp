// A word list imported from a list of words with their frequencies, with
// the statistics such a list can give.
#include <pwd.h>
#include <unistd.h>

#include "platform/rt/datetime.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "wordlists/wordlist_holder.h"

namespace qm::wordlists {

namespace {

// Progress is reported every this many lines.
constexpr std::size_t kProgressLines = 256;

// The user database may have no entry for this user id; the name is then empty and the import goes
// on.
std::u16string CurrentUserName() {
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr && entry->pw_name != nullptr ? platform::Utf8ToUtf16(entry->pw_name) : std::u16string();
}

}  // namespace

// Replaces the rows with the imported words and returns the running total. Without a holder the
// rows are still made, but statistics, stop list, lemmas and notes are passed over.
int32_t TQMWordList::ImportDataFromStringList(const std::vector<TWordAndFrequency>& lines, int32_t aTotal) {
  Clear();
  SetUnicode(true);
  datamodel::one_text_stats_rec* overall = fpatrao != nullptr ? &fpatrao->Stats().Overall_stats : nullptr;
  int64_t sum_of_frequencies = 0;
  double sum_of_lengths = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    platform::MyYieldProcess();
    if (i % kProgressLines == 0) ProgressPercent(static_cast<int32_t>((lines.size() - i) * 100 / lines.size()));
    const TWordAndFrequency& line = lines[i];
    if (line.word.empty()) continue;
    AddEntry({0, line.frequency, datamodel::TStoredWord(line.word), {}, {}});
    sum_of_frequencies += line.frequency;
    sum_of_lengths += static_cast<double>(line.word.size()) * line.frequency;
    if (overall == nullptr) continue;
    // Words longer than the limit get no place in the length table, though their length still
    // counts towards the mean.
    if (line.word.size() <= kLongestCountedLength) overall->word_lengths[line.word.size()] += line.frequency;
  }
  // A nonzero aTotal takes the place of the summed frequencies as the divisor of the mean. With
  // aTotal 0, a 3-letter word seen 10 times and a 5-letter word seen twice give 40 / 12, about
  // 3.33.
  const int64_t total = aTotal != 0 ? aTotal : sum_of_frequencies;
  if (total != 0 && Count() != 0 && fpatrao != nullptr) {
    // The mean word length of the running words: each word's length
    // weighted by its frequency.
    overall->tokens_used.mean = static_cast<float>(sum_of_lengths / static_cast<double>(total));
    overall->tokens_used.count = Count();
    overall->types = Count();
    overall->filename = platform::ResourceText("_QMimported");
    datamodel::CompleteStandardDeviations(*overall);
    if (fpatrao->Using_Stoplist) {
      // CheckStops has to run before its counts are passed to the statistics, the order
      // SortNewRows keeps too.
      CheckStops();
      fpatrao->Stats().SetStopListInfo(stoplist_types, stoplist_tokens, stoplist_wordlengths);
    }
    if (fpatrao->Using_Lemmalist) CheckLemmas(true);
    datamodel::TQuillmarkStringlist& notes = fpatrao->MainNotes();
    notes.Clear();
    notes.Add(platform::FormatResource("_QMImportedByUser", {platform::ResourceText("_QMWordList"), CurrentUserName()}) +
              u" " + platform::DateTimeToString(platform::Now()));
    notes.Add(platform::FormatResource("_QMLanguageUsed", {fpatrao->TextSettings().LanguageName()}));
  }
  SetSortLevel(0, wordlist_alphabetical);
  DoAlphabeticalAscendingSort();
  // The total is summed in 64 bits and capped here, so a very large list returns INT32_MAX instead
  // of wrapping round.
  return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

}  // namespace qm::wordlists
