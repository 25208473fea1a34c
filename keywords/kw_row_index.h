// The rows of a word list found by the bytes of their words. A run looks
// every word of each text up in the reference corpus's list, each lookup
// some sixteen comparisons by collation; a word stored with the same bytes
// is found here at once, and taken when its neighbours compare otherwise,
// so that it is the one row the halving search of the list would find.
// Any other word (one absent, or equal by collation alone) is looked up by
// that search, so the rows found are those the search finds in a list in
// its own alphabetical order.
#pragma once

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

private:
  struct TKey {
    std::string_view w, prefix, suffix;
    bool operator==(const TKey&) const = default;
  };
  static TKey KeyOf(const wordlists::TWordlist_entry_rec& row);
  static std::size_t HashOf(const TKey& key);
  // The row of these bytes, the first when several have them; -1 if none.
  int32_t RowOf(const wordlists::TQMWordList& list, const TKey& key) const;

  int32_t fRows = 0;
  bool fUnicode = false;
  // Open addressing: each slot a row number or kEmpty; twice as many slots
  // as rows, a power of two.
  static constexpr int32_t kEmpty = -1;
  std::vector<int32_t> fSlots;
};

}  // namespace qm::keywords
