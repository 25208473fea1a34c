// The comparison of one text's word list with the reference corpus's word
// list: the key words of the text, kept in the holder's key-word list with
// their frequencies, keyness and p values, cut to the number wanted and
// ordered by keyness.
//
// Pass 1 takes the text's words, looks each up in the reference list and
// keeps the key ones. Pass 2 (two-pass mode) takes the reference's words
// and looks them up in the text, so that words the text lacks can also be
// key (negatively); a word already kept in pass 1 is not kept again. Both
// passes hand the keyness routine the same pairs: (text frequency,
// reference frequency) and (text tokens, reference tokens).
#pragma once

#include <cstdint>
#include <vector>

namespace qm::wordlists {
class TQMWordList;
}

namespace qm::keywords {

class T_WholeKeywordsHolder;

// A word list and the number of texts it was made from.
struct TKWSide {
  wordlists::TQMWordList* list = nullptr;
  int32_t n_texts = 0;
};

class TKWComparison {
public:
  // Both lists must be in alphabetical ascending order: lookups halve.
  TKWComparison(T_WholeKeywordsHolder& holder, TKWSide text, TKWSide reference);

  // Fills the holder's key-word list (emptied by the caller) and its
  // counters from the key-word list's settings. False when the work
  // failed.
  bool ComputeKeyWords();

private:
  enum TSideIndex : int { kText = 0, kReference = 1 };

  // The words of side a looked up in side b.
  void Pass(TSideIndex a);
  bool IsKept(float keyness) const;
  void CutToNumberWanted();

  T_WholeKeywordsHolder& fHolder;
  TKWSide fSides[2];
  // Text rows kept as key words in pass 1, so that pass 2 skips them.
  std::vector<bool> fKeptInPass1;
};

}  // namespace qm::keywords
