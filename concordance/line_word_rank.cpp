// How common the words of a concordance line are: the mean of their ranks
// in the holder's reference word list (sort type 27).
#include <cmath>

#include "concordance/conc_holder.h"
#include "concordance/concordance_list.h"
#include "platform/text/char_kinds.h"
#include "wordlists/wordlist_holder.h"

namespace qm::concordance {

namespace {

// A word not in the reference list ranks this far after its last word.
constexpr int32_t kRankOfUnknownWords = 1000;

bool IsUpper(char16_t c) { return (platform::CharKindsOf(c) & platform::kCharUpper) != 0; }

// The words of text split at white space, without the characters that are
// not letters at either end.
std::vector<std::u16string> LettersOfWords(const std::u16string& text) {
  std::vector<std::u16string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] <= u' ') ++i;
    std::size_t end = i;
    while (end < text.size() && text[end] > u' ') ++end;
    std::size_t first = i;
    std::size_t last = end;
    while (first < last && !platform::IsAlphaUnit(text[first])) ++first;
    while (last > first && !platform::IsAlphaUnit(text[last - 1])) --last;
    if (first < last) words.push_back(text.substr(first, last - first));
    i = end;
  }
  return words;
}

}  // namespace

int32_t TConcordanceList::MeanWordRankOfLine(const TConcordanceEntry& line) const {
  wordlists::T_WholeWordlistHolder* reference = fpatrao != nullptr ? fpatrao->ReferenceCorpusWordlist() : nullptr;
  if (reference == nullptr) return 1;
  wordlists::TQMWordList& words = reference->Words();
  const std::vector<int32_t>& ranks = words.RankOrders();
  int64_t sum = 0;
  int32_t counted = 0;
  for (const std::u16string& word : LettersOfWords(line.LineText())) {
    if (IsUpper(word.front())) continue;
    ++counted;
    const int32_t row = words.Find_WordStr(word, false);
    sum += row >= 0 && row < static_cast<int32_t>(ranks.size()) ? ranks[static_cast<std::size_t>(row)]
                                                                  : words.Count() + kRankOfUnknownWords;
  }
  return static_cast<int32_t>(std::lround(static_cast<double>(sum) / std::max(counted, 1)));
}

}  // namespace qm::concordance
