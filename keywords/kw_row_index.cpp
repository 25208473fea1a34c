// Rows of a word list by the bytes of their words (see kw_row_index.h).
#include "keywords/kw_row_index.h"

#include <algorithm>
#include <functional>

namespace qm::keywords {

namespace {

bool HasItsWords(const wordlists::TWordlist_entry_rec& d) {
  return !d.w.IsNull() && !d.prefix.IsNull() && !d.suffix.IsNull();
}

bool InWidth(const wordlists::TWordlist_entry_rec& d, bool unicode) {
  return d.w.IsUnicode() == unicode && d.prefix.IsUnicode() == unicode && d.suffix.IsUnicode() == unicode;
}

// The view points into the word's own storage and copies nothing, so it holds only while the row
// stands unchanged. A UTF-16 word counts two bytes a unit: three letters give a view of 6.
std::string_view BytesOf(const datamodel::TStoredWord& w) {
  if (w.IsUnicode()) {
    const std::u16string& wide = w.Wide();
    return {reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(char16_t)};
  }
  return w.Ansi();
}

}  // namespace

TKWRowIndex::TKWRowIndex(const wordlists::TQMWordList& list)
    : fRows(list.Count()), fUnicode(list.OperatingInUnicode()), fSameAsNext(static_cast<std::size_t>(fRows)) {
  // At least half the slots stay empty, so a probe always meets kEmpty and ends; a power of two
  // lets a mask do the work of a modulo. 8 rows keep 16 slots, 10 rows need 20 and get 32, and an
  // empty list still has 16.
  std::size_t slots = 16;
  while (slots < 2 * static_cast<std::size_t>(fRows)) slots *= 2;
  fSlots.assign(slots, kEmpty);
  // A second row of the same bytes is left out: the first's neighbour then
  // compares equal, and the search decides.
  for (int32_t row = 0; row < fRows; ++row) {
    const wordlists::TWordlist_entry_rec& d = list.Entry(row)->data;
    fWordsWhole = fWordsWhole && HasItsWords(d);
    const TKey key = KeyOf(d);
    std::size_t at = HashOf(key) & (slots - 1);
    while (fSlots[at] != kEmpty && KeyOf(list.Entry(fSlots[at])->data) != key) at = (at + 1) & (slots - 1);
    if (fSlots[at] == kEmpty) fSlots[at] = row;
  }
}

TKWRowIndex::TKey TKWRowIndex::KeyOf(const wordlists::TWordlist_entry_rec& row) {
  return {BytesOf(row.w), BytesOf(row.prefix), BytesOf(row.suffix)};
}

std::size_t TKWRowIndex::HashOf(const TKey& key) {
  const std::hash<std::string_view> hash;
  // Without the multipliers a word equal to its prefix or suffix would cancel itself out under the
  // exclusive or. Clashes cost only further probes, since the keys themselves are compared.
  return hash(key.w) ^ (hash(key.prefix) * 31) ^ (hash(key.suffix) * 961);
}

int32_t TKWRowIndex::RowOf(const wordlists::TQMWordList& list, const TKey& key) const {
  const std::size_t mask = fSlots.size() - 1;
  for (std::size_t at = HashOf(key) & mask; fSlots[at] != kEmpty; at = (at + 1) & mask)
    if (KeyOf(list.Entry(fSlots[at])->data) == key) return fSlots[at];
  return kEmpty;
}

bool TKWRowIndex::Holds(const wordlists::TQMWordList& list) const {
  return list.Count() == fRows && list.OperatingInUnicode() == fUnicode && list.SortSettings.sort_is_alph_ascending &&
         !list.typed_search;
}

int32_t TKWRowIndex::Find(const wordlists::TQMWordList& list, const wordlists::TWordlist_entry_rec& row) const {
  const int32_t at = FindAlone(list, row);
  return at != kSearch ? at : list.FindWordShared(row.w, row.suffix, row.prefix);
}

int32_t TKWRowIndex::FindAlone(const wordlists::TQMWordList& list, const wordlists::TWordlist_entry_rec& row) const {
  if (!Holds(list)) return kSearch;
  const int32_t at = RowOf(list, KeyOf(row));
  if (at == kEmpty) return kSearch;
  // Equality by collation goes both ways, so the row before compares with
  // these words as with the row of their bytes (words of the list's width,
  // all three present on both sides), and so does the row after.
  const bool as_its_row = fWordsWhole && HasItsWords(row) && InWidth(row, fUnicode);
  // For row 5 the kept answers for the pairs 4-5 and 5-6 are asked; at either end of the list the
  // pair that does not exist answers false. Words that do not qualify are compared with rows 4 and
  // 6 directly, and nothing is kept.
  const bool alone = as_its_row ? !SameAsNext(list, at - 1) && !SameAsNext(list, at)
                                : (at == 0 || list.CompareRowShared(at - 1, row.w, row.suffix, row.prefix) != 0) &&
                                      (at + 1 == fRows ||
                                       list.CompareRowShared(at + 1, row.w, row.suffix, row.prefix) != 0);
  return alone ? at : kSearch;
}

bool TKWRowIndex::SameAsNext(const wordlists::TQMWordList& list, int32_t row) const {
  if (row < 0 || row + 1 >= fRows) return false;
  std::atomic<uint8_t>& known = fSameAsNext[static_cast<std::size_t>(row)];
  // Relaxed order is enough, as nothing else is published through this byte: a thread that still
  // sees 0 repeats the comparison and stores the same value.
  uint8_t same = known.load(std::memory_order_relaxed);
  if (same == 0) {
    const wordlists::TWordlist_entry_rec& next = list.Entry(row + 1)->data;
    same = list.CompareRowShared(row, next.w, next.suffix, next.prefix) == 0 ? kSame : kDiffers;
    known.store(same, std::memory_order_relaxed);
  }
  return same == kSame;
}

bool TKWRowIndex::OrdersAlike(const wordlists::TQMWordList& list, const wordlists::TQMWordList& words) const {
  using wordlists::wordlist_alphabetical;
  const auto sorted = [](const wordlists::TQMWordList& l) {
    return l.SortSettings.sort_is_alph_ascending && !l.typed_search && l.CurrentSortAt(0) == wordlist_alphabetical;
  };
  if (!Holds(list) || !sorted(list) || !sorted(words) || words.comparefunct != list.comparefunct ||
      words.LCID() != list.LCID() || words.OperatingInUnicode() != list.OperatingInUnicode())
    return false;
  // This walks the rows of words one by one, so it is a question to ask once per list and not once
  // per lookup.
  for (int32_t r = 0; r < words.Count(); ++r)
    if (!HasItsWords(words.Entry(r)->data)) return false;
  return true;
}

int32_t TKWRowIndex::FindBetween(const wordlists::TQMWordList& list, const wordlists::TWordlist_entry_rec& row,
                                 int32_t low, int32_t high) const {
  // Both bounds are included and cut to the list, so -1 and Count() search it all. With low 10 and
  // high 14 row 12 is compared first; if it sorts before the words, 13 to 14 remain. When lo
  // passes hi the words are absent.
  int32_t lo = std::max(low, 0);
  int32_t hi = std::min(high, fRows - 1);
  while (lo <= hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    const int32_t r = list.CompareRowShared(mid, row.w, row.suffix, row.prefix);
    // Equal by collation alone: which of its equals the search finds is for
    // the search to say.
    if (r == 0) return list.FindWordShared(row.w, row.suffix, row.prefix);
    if (r < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return -1;
}

}  // namespace qm::keywords
