// TKeyIndex: the word-list tree's shortcut to the records of words it has
// counted before (TRecordKeyIndex), and the like for other values found by
// a word's key. An open-addressing table of (key, record) kept in one
// array, so that finding a word seen before costs about one cache line
// where a node-based map costs a chain of them. A slot is sixteen bytes:
// the table is touched once per running word, and every page of it is
// memory the rest of the job cannot use. Most words are at most seven
// bytes long; their bytes stand in the slot itself. Longer keys are kept,
// side by side, in an arena the slot points into, so growing the table
// moves no string. It only remembers where records are: forgetting
// everything (Clear) is always safe, and records are never removed one by
// one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm::wordlists {

struct TWordlistNodeRec;

template <class V>
class TKeyIndex {
public:
  // The value stored under key, or V{}.
  V Find(std::string_view key) const;
  // Remembers rec under key; a key already present keeps its value.
  void Insert(std::string_view key, V rec);
  void Clear();
  std::size_t Count() const { return fCount; }
  // Which of `shards` parts of a key space key falls in, independently of
  // the slot it takes in a table: tables of the parts stay evenly filled.
  static std::size_t ShardOf(std::string_view key, uint64_t shards);

private:
  // A key's hash and its slot word: a key of up to seven bytes is its
  // bytes with its length in the top byte; a longer key is the long-key
  // mark in the top byte and part of its hash above where its length and
  // bytes begin in fKeys.
  struct TKeyCode {
    uint64_t hash = 0;
    uint64_t word = 0;
  };
  struct TSlot {
    uint64_t word = 0;
    V rec{};  // V{}: an empty slot
  };
  static TKeyCode CodeOf(std::string_view key);
  std::size_t SlotOf(std::string_view key, const TKeyCode& code) const;
  void Grow();

  std::vector<TSlot> fSlots;  // a power of two long, at most half full
  std::string fKeys;  // the keys longer than a slot holds, each after its length
  std::size_t fCount = 0;
};

using TRecordKeyIndex = TKeyIndex<TWordlistNodeRec*>;

}  // namespace qm::wordlists
