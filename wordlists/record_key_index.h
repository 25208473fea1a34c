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

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace qm::wordlists {

struct TWordlistNodeRec;

template <class V>
class TKeyIndex {
public:
  // The value stored under key, or V{}. Inlined in the counting loops,
  // once per running word, where a call cost as much as the probe.
  [[gnu::always_inline]] V Find(std::string_view key) const;
  // Remembers rec under key; a key already present keeps its value.
  void Insert(std::string_view key, V rec);
  void Clear();
  // Forgets everything and frees the table.
  void Release();
  // Makes room for `keys` keys at once.
  void Reserve(std::size_t keys);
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
  // Moves every key into a table of `slots` slots.
  void Rehash(std::size_t slots);

  std::vector<TSlot> fSlots;  // a power of two long, at most half full
  std::string fKeys;  // the keys longer than a slot holds, each after its length
  std::size_t fCount = 0;
};

using TRecordKeyIndex = TKeyIndex<TWordlistNodeRec*>;

// ---- The lookups, here so that the counting loops inline them ----

namespace key_index_detail {

inline constexpr std::size_t kFirstSize = 1024;
// Keys of up to this many bytes stand in their slot.
inline constexpr std::size_t kShortKeyBytes = 7;
inline constexpr int kTopByteShift = 56;
inline constexpr uint64_t kLongKeyMark = uint64_t{0xFF} << kTopByteShift;
// Where a long key begins in the arena: the low bits of its slot word.
inline constexpr int kKeyAtBits = 40;
inline constexpr uint64_t kKeyAtMask = (uint64_t{1} << kKeyAtBits) - 1;
// A long key's length stands before its bytes in the arena.
inline constexpr std::size_t kLengthBytes = sizeof(uint32_t);

inline bool IsLongKey(uint64_t word) { return (word & kLongKeyMark) == kLongKeyMark; }

// The last steps of the hash: every bit of v reaches the low bits, which
// place the key in the table.
inline uint64_t Mixed(uint64_t v) {
  v = v * 0xC4CEB9FE1A85EC53ULL;
  v ^= v >> 29;
  v *= 0xBF58476D1CE4E5B9ULL;
  v ^= v >> 32;
  return v;
}

// Keys are words of a few bytes, looked up once per running word: a few
// multiplications spread them well enough over the table, at a fraction
// of the cost of a general-purpose string hash.
inline uint64_t LongKeyHash(std::string_view key) {
  uint64_t h = 0x9E3779B97F4A7C15ULL ^ key.size();
  const char* p = key.data();
  std::size_t n = key.size();
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t v = 0;
    std::memcpy(&v, p, 8);
    h = (h ^ v) * 0xFF51AFD7ED558CCDULL;
    h ^= h >> 32;
  }
  uint64_t tail = 0;
  for (std::size_t i = 0; i < n; ++i) tail |= uint64_t{static_cast<uint8_t>(p[i])} << (8 * i);
  return Mixed(h ^ tail);
}

// Equality of two keys of n bytes, compared eight at a time in place: a
// call to memcmp costs more than the few bytes of a word.
inline bool SameBytes(const char* a, const char* b, std::size_t n) {
  for (; n >= 8; a += 8, b += 8, n -= 8) {
    uint64_t x = 0;
    uint64_t y = 0;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    if (x != y) return false;
  }
  for (; n > 0; --n)
    if (*a++ != *b++) return false;
  return true;
}

// A key of up to seven bytes as its slot word: byte i at bit 8 * i, the
// length in the top byte. Once per running word: on a little-endian
// machine two loads, which may overlap, give the bytes at once.
inline uint64_t ShortKeyWord(std::string_view key) {
  const std::size_t n = key.size();
  const char* p = key.data();
  uint64_t bytes = 0;
  if constexpr (std::endian::native == std::endian::little) {
    const auto load = [p](std::size_t at, std::size_t width) {
      uint64_t v = 0;
      std::memcpy(&v, p + at, width);
      return v;
    };
    if (n >= 4)
      bytes = load(0, 4) | load(n - 4, 4) << (8 * (n - 4));
    else if (n >= 2)
      bytes = load(0, 2) | load(n - 2, 2) << (8 * (n - 2));
    else if (n == 1)
      bytes = static_cast<uint8_t>(p[0]);
  } else {
    for (std::size_t i = 0; i < n; ++i) bytes |= uint64_t{static_cast<uint8_t>(p[i])} << (8 * i);
  }
  return bytes | uint64_t{n} << kTopByteShift;
}

}  // namespace key_index_detail

template <class V>
inline typename TKeyIndex<V>::TKeyCode TKeyIndex<V>::CodeOf(std::string_view key) {
  using namespace key_index_detail;
  if (key.size() > kShortKeyBytes) {
    const uint64_t hash = LongKeyHash(key);
    // The hash bits the slot keeps are above those that place it.
    return {hash, kLongKeyMark | (hash & ~kLongKeyMark & ~kKeyAtMask)};
  }
  const uint64_t word = ShortKeyWord(key);
  return {Mixed(word), word};
}

template <class V>
inline std::size_t TKeyIndex<V>::ShardOf(std::string_view key, uint64_t shards) {
  // A table takes a slot from the low bits of the hash.
  constexpr int kShardBitsShift = 32;
  return static_cast<std::size_t>((CodeOf(key).hash >> kShardBitsShift) % shards);
}

// The slot holding key, or the empty slot where it would go.
template <class V>
inline std::size_t TKeyIndex<V>::SlotOf(std::string_view key, const TKeyCode& code) const {
  using namespace key_index_detail;
  const std::size_t mask = fSlots.size() - 1;
  std::size_t at = static_cast<std::size_t>(code.hash) & mask;
  const bool long_key = IsLongKey(code.word);
  for (;; at = (at + 1) & mask) {
    const TSlot& slot = fSlots[at];
    if (slot.rec == V{}) return at;
    if (!long_key) {
      if (slot.word == code.word) return at;
      continue;
    }
    if ((slot.word & ~kKeyAtMask) != code.word) continue;
    const char* known = fKeys.data() + (slot.word & kKeyAtMask);
    uint32_t length = 0;
    std::memcpy(&length, known, kLengthBytes);
    if (length == key.size() && SameBytes(known + kLengthBytes, key.data(), key.size())) return at;
  }
}

template <class V>
inline V TKeyIndex<V>::Find(std::string_view key) const {
  if (fSlots.empty()) return V{};
  return fSlots[SlotOf(key, CodeOf(key))].rec;
}

}  // namespace qm::wordlists
