// The rows of a word list found by the bytes of their words. A run looks
// every word of each text up in the reference corpus's list, each lookup
// some sixteen comparisons by collation; a word stored with the same bytes
// is found here at once, and taken when its neighbours compare otherwise,
// so that it is the one row the halving search of the list would find.
// Any other word (one absent, or equal by collation alone) is looked up by
// that search, so the rows found are those the search finds in a list in
// its own alphabetical order. The words of a list in that same order are
// looked up in turn: a word not found alone lies between the rows found
// alone for the words before and after it, and is searched there only.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "wordlists/wordlist.h"

namespace qm::keywords {

class TKWRowIndex {
public:
  // Indexes the rows of list as they stand; the list must not change while
  // the index is used.
  explicit TKWRowIndex(const wordlists::TQMWordList& list);

  // The row of list that list.FindWordShared finds for row's words.
  int32_t Find(const wordlists::TQMWordList& list, const wordlists::TWordlist_entry_rec& row) const;

  // Find's answer when row's bytes are found in list alone (the rows beside
  // them compare otherwise), which takes two comparisons; kSearch when only
  // a search can tell.
  static constexpr int32_t kSearch = -2;
  int32_t FindAlone(const wordlists::TQMWordList& list, const wordlists::TWordlist_entry_rec& row) const;
  // Whether words orders its rows as list does: both sorted alphabetically
  // ascending by the same comparison, and every row of words with its three
  // words (a missing one is left out of comparisons, which then need not
  // order the rows as the sort did).
  bool OrdersAlike(const wordlists::TQMWordList& list, const wordlists::TQMWordList& words) const;
  // Find's answer for a row of such a list of words, when the rows before it
  // were found alone at row `low` of list and the rows after it at row
  // `high` (-1 and list.Count() when none was): the equals of a row found
  // alone are only itself, so the row's equals lie from low to high, and a
  // word absent (most of those not found alone) is known after a halving of
  // that span instead of the whole list.
  int32_t FindBetween(const wordlists::TQMWordList& list, const wordlists::TWordlist_entry_rec& row, int32_t low,
                      int32_t high) const;

private:
  struct TKey {
    std::string_view w, prefix, suffix;
    bool operator==(const TKey&) const = default;
  };
  static TKey KeyOf(const wordlists::TWordlist_entry_rec& row);
  static std::size_t HashOf(const TKey& key);
  // The row of these bytes, the first when several have them; -1 if none.
  int32_t RowOf(const wordlists::TQMWordList& list, const TKey& key) const;
  // Whether the index holds list as it stands, in alphabetical order and
  // searched by halving (a list out of that order is searched row by row).
  bool Holds(const wordlists::TQMWordList& list) const;

  int32_t fRows = 0;
  bool fUnicode = false;
  // Open addressing: each slot a row number or kEmpty; twice as many slots
  // as rows, a power of two.
  static constexpr int32_t kEmpty = -1;
  std::vector<int32_t> fSlots;
  // Whether row r and the row after it compare equal, found the first time
  // a lookup asks and kept (0 not yet known, kDiffers, kSame): the texts
  // of a run find the same rows again and again, each asking of both its
  // neighbours. Lookups on several threads may find the same answer at once.
  static constexpr uint8_t kDiffers = 1;
  static constexpr uint8_t kSame = 2;
  mutable std::vector<std::atomic<uint8_t>> fSameAsNext;
  // Every row has its three words: a word of the same bytes then compares
  // with the rows beside as the row holding them does.
  bool fWordsWhole = true;
  bool SameAsNext(const wordlists::TQMWordList& list, int32_t row) const;
};

}  // namespace qm::keywords
