// TIndexTypeList: copies of an index's type records kept in word order, to
// find a word's type by halving. Its stream: int32 count, one byte of list
// state, then count records of 28 bytes (the 24 bytes of the type record
// and 4 zero bytes where the word's place was); words are not stored, so
// records come back without them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rt/stream.h"
#include "wordlists/index_records.h"

namespace qm::wordlists {

class TIndexTypeList {
public:
  int32_t Count() const { return static_cast<int32_t>(fItems.size()); }
  const TIndexTypeRec& Item(int32_t i) const { return fItems.at(static_cast<std::size_t>(i)); }
  void Clear();
  void Add(TIndexTypeRec rec) { fItems.push_back(std::move(rec)); }
  // Orders the records by word (ordinal, as the index's words are kept).
  void SortByWord();
  // The record of w in a list sorted by word; nullptr when absent.
  const TIndexTypeRec* Find(const std::u16string& w) const;

  bool SaveToStream(platform::TStream& s) const;
  // Replaces the records; false on a short stream or an impossible count.
  bool ReadFromStream(platform::TStream& s);

  uint8_t state = 0;

private:
  std::vector<TIndexTypeRec> fItems;
};

}  // namespace qm::wordlists
