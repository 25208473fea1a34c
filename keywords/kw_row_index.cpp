// Rows of a word list by the bytes of their words (see kw_row_index.h).
#include "keywords/kw_row_index.h"

#include <functional>

namespace qm::keywords {

namespace {

std::string_view BytesOf(const datamodel::TStoredWord& w) {
  if (w.IsUnicode()) {
    const std::u16string& wide = w.Wide();
    return {reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(char16_t)};
  }
  return w.Ansi();
}

}  // namespace

TKWRowIndex::TKWRowIndex(const wordlists::TQMWordList& list)
    : fRows(list.Count()), fUnicode(list.OperatingInUnicode()) {
  std::size_t slots = 16;
  while (slots < 2 * static_cast<std::size_t>(fRows)) slots *= 2;
  fSlots.assign(slots, kEmpty);
  // A second row of the same bytes is left out: the first's neighbour then
  // compares equal, and the search decides.
  for (int32_t row = 0; row < fRows; ++row) {
    const TKey key = KeyOf(list.Entry(row)->data);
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
  return hash(key.w) ^ (hash(key.prefix) * 31) ^ (hash(key.suffix) * 961);
}

int32_t TKWRowIndex::RowOf(const wordlists::TQMWordList& list, const TKey& key) const {
  const std::size_t mask = fSlots.size() - 1;
  for (std::size_t at = HashOf(key) & mask; fSlots[at] != kEmpty; at = (at + 1) & mask)
    if (KeyOf(list.Entry(fSlots[at])->data) == key) return fSlots[at];
  return kEmpty;
}

int32_t TKWRowIndex::Find(const wordlists::TQMWordList& list, const wordlists::TWordlist_entry_rec& row) const {
  // The index holds the list as it was made from; and a list out of
  // alphabetical order is searched row by row, first match first.
  if (list.Count() != fRows || list.OperatingInUnicode() != fUnicode || !list.SortSettings.sort_is_alph_ascending ||
      list.typed_search)
    return list.FindWordShared(row.w, row.suffix, row.prefix);
  const int32_t at = RowOf(list, KeyOf(row));
  if (at != kEmpty) {
    const bool alone = (at == 0 || list.CompareRowShared(at - 1, row.w, row.suffix, row.prefix) != 0) &&
                       (at + 1 == fRows || list.CompareRowShared(at + 1, row.w, row.suffix, row.prefix) != 0);
    if (alone) return at;
  }
  return list.FindWordShared(row.w, row.suffix, row.prefix);
}

}  // namespace qm::keywords
