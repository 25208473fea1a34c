// TRecordKeyIndex: the word-list tree's shortcut to the records of words it
// has counted before. An open-addressing table of (hash, key, record) kept
// in one array, the keys' bytes side by side in one arena, so that finding
// a word seen before costs about one cache line where a node-based map
// costs a chain of them, and growing the table moves no string. A slot is
// sixteen bytes: the table is touched once per running word and every
// page of it costs memory that the rest of the job could use. It only
// remembers where records are: forgetting everything (Clear) is always
// safe, and records are never removed one by one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm::wordlists {

struct TWordlistNodeRec;

class TRecordKeyIndex {
public:
  // The record stored under key, or nullptr.
  TWordlistNodeRec* Find(std::string_view key) const;
  // Remembers rec under key; a key already present keeps its record.
  void Insert(std::string_view key, TWordlistNodeRec* rec);
  void Clear();
  std::size_t Count() const { return fCount; }

private:
  struct TSlot {
    // The top bits of the key's hash above where its length and bytes
    // begin in fKeys.
    uint64_t tag_and_key_at = 0;
    TWordlistNodeRec* rec = nullptr;  // nullptr: an empty slot
  };
  std::size_t SlotOf(std::string_view key, std::size_t hash) const;
  std::string_view KeyOf(const TSlot& slot) const;
  void Grow();

  std::vector<TSlot> fSlots;  // a power of two long, at most half full
  std::string fKeys;
  std::size_t fCount = 0;
};

}  // namespace qm::wordlists
