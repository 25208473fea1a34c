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

#include "keywords/keyword_entry.h"
#include "platform/toolhub/records.h"

namespace qm::wordlists {
class TQMWordList;
}

namespace qm::keywords {

class T_WholeKeywordsHolder;

class TKWRowIndex;

// A word list and the number of texts it was made from; the words of the
// other side are looked up in it through its index when it has one.
struct TKWSide {
  wordlists::TQMWordList* list = nullptr;
  int32_t n_texts = 0;
  const TKWRowIndex* index = nullptr;
};

// Everything the passes read besides the two lists: the same inputs give
// the same key words, whichever thread computes them.
struct TKWPassInputs {
  bool two_passes = false;
  bool full_lemmas = false;
  uint8_t procedure = 0;
  bool negative_excluded = false;
  bool unicode = false;  // of the key-word list
  uint16_t codepage = 0;  // of the key-word list
  float min_percent_of_texts = 0;
  int32_t min_frequency = 0;
  float max_p = 0;
  int32_t tokens[2] = {0, 0};   // text, reference
  int32_t n_texts[2] = {0, 0};  // text, reference
  bool operator==(const TKWPassInputs&) const = default;
};

// What the passes found: the key words in the order they were kept, and
// the counts of the last pass.
struct TKWPasses {
  std::vector<TKeyword_entry_rec> kept;
  int32_t found_pass1 = 0;
  int32_t considered_pass1 = 0;
  int32_t considered_pass2 = 0;
  int32_t found = 0;
  int32_t not_found = 0;
  int32_t ignored_by_consistency = 0;
  bool complete = false;  // false when the stop level cut them short
};

class TKWComparison {
public:
  // Both lists must be in alphabetical ascending order: lookups halve.
  TKWComparison(T_WholeKeywordsHolder& holder, TKWSide text, TKWSide reference);

  // The inputs of the passes as the holder's key-word list stands.
  TKWPassInputs Inputs() const;
  // The same from a key-word list's settings and character mode, and the
  // numbers of texts of the two lists.
  static TKWPassInputs InputsFrom(const platform::QM_keywords_settings_type32& settings, bool unicode,
                                  uint16_t codepage, TKWSide text, TKWSide reference);
  // The passes alone, touching neither holder, progress nor the lists: a
  // worker thread may make them while others look words up in the same
  // reference list. Throws when out of memory.
  static TKWPasses Passes(const TKWPassInputs& inputs, TKWSide text, TKWSide reference);

  // Fills the holder's key-word list (emptied by the caller) and its
  // counters from the key-word list's settings; with ahead, the passes a
  // worker made from these inputs. False when the work failed.
  bool ComputeKeyWords(const TKWPasses* ahead = nullptr);

private:
  enum TSideIndex : int { kText = 0, kReference = 1 };

  struct TPassPart;
  // The words of side a looked up in side b, in rounds of rows, each
  // round's rows shared out among the helper threads; the main thread
  // shows the progress of each row as the rows before it are done, and
  // yields between rounds.
  static void Pass(const TKWPassInputs& inputs, const TKWSide (&sides)[2], TSideIndex a,
                   std::vector<uint8_t>& kept_in_pass1, TKWPasses& out);
  // Rows first to last - 1 of side a's words; any thread, several at once.
  static void PassRows(const TKWPassInputs& inputs, const TKWSide (&sides)[2], TSideIndex a, bool ordered_alike,
                       int32_t first, int32_t last, std::vector<uint8_t>& kept_in_pass1, TPassPart& out);
  static bool IsKept(const TKWPassInputs& inputs, float keyness);
  void CutToNumberWanted();

  T_WholeKeywordsHolder& fHolder;
  TKWSide fSides[2];
};

}  // namespace qm::keywords
