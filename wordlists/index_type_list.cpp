// The type records of an index in word order, and their stream.
#include "wordlists/index_type_list.h"

#include <algorithm>

namespace qm::wordlists {

using namespace qm::platform;

// Keeps type records in one array that is filled, sorted by word and then searched by halving, so
// Find is valid only after SortByWord and until the next Add. Saved records lose their words, so a
// list read back has empty ones and cannot be searched by word.
void TIndexTypeList::Clear() {
  fItems.clear();
  state = 0;
}

void TIndexTypeList::SortByWord() {
  std::sort(fItems.begin(), fItems.end(), [](const TIndexTypeRec& a, const TIndexTypeRec& b) { return a.w < b.w; });
}

const TIndexTypeRec* TIndexTypeList::Find(const std::u16string& w) const {
  auto at = std::lower_bound(fItems.begin(), fItems.end(), w,
                             [](const TIndexTypeRec& rec, const std::u16string& key) { return rec.w < key; });
  return at == fItems.end() || at->w != w ? nullptr : &*at;
}

bool TIndexTypeList::SaveToStream(TStream& s) const {
  if (!WriteInt32(s, Count()) || !WriteByte(s, state)) return false;
  for (const TIndexTypeRec& rec : fItems)
    if (!WriteIndexTypeRecFixed(s, rec) || !WriteInt32(s, 0)) return false;
  return true;
}

bool TIndexTypeList::ReadFromStream(TStream& s) {
  int32_t n = 0;
  uint8_t read_state = 0;
  // The count is checked against the bytes left before memory is set aside for it: 60 bytes left
  // allow at most 2 records of 28.
  if (!ReadInt32(s, n) || n < 0 || !ReadByte(s, read_state) || n > s.Remaining() / TIndexTypeRec::kListSize)
    return false;
  std::vector<TIndexTypeRec> items(static_cast<std::size_t>(n));
  int32_t wordSlot = 0;
  for (TIndexTypeRec& rec : items)
    if (!ReadIndexTypeRecFixed(s, rec) || !ReadInt32(s, wordSlot)) return false;
  // Records and state are replaced together at the end, so a failed read leaves the list as it
  // was.
  fItems = std::move(items);
  state = read_state;
  return true;
}

}  // namespace qm::wordlists
