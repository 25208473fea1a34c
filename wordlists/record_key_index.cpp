// The word-list tree's index of counted records, and its kin (see
// record_key_index.h).
#include "wordlists/record_key_index.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace qm::wordlists {

namespace {

constexpr std::size_t kFirstSize = 1024;
// Keys of up to this many bytes stand in their slot.
constexpr std::size_t kShortKeyBytes = 7;
constexpr int kTopByteShift = 56;
constexpr uint64_t kLongKeyMark = uint64_t{0xFF} << kTopByteShift;
// Where a long key begins in the arena: the low bits of its slot word.
constexpr int kKeyAtBits = 40;
constexpr uint64_t kKeyAtMask = (uint64_t{1} << kKeyAtBits) - 1;
// A long key's length stands before its bytes in the arena.
constexpr std::size_t kLengthBytes = sizeof(uint32_t);

bool IsLongKey(uint64_t word) { return (word & kLongKeyMark) == kLongKeyMark; }

// The last steps of the hash: every bit of v reaches the low bits, which
// place the key in the table.
uint64_t Mixed(uint64_t v) {
  v = v * 0xC4CEB9FE1A85EC53ULL;
  v ^= v >> 29;
  v *= 0xBF58476D1CE4E5B9ULL;
  v ^= v >> 32;
  return v;
}

// Keys are words of a few bytes, looked up once per running word: a few
// multiplications spread them well enough over the table, at a fraction
// of the cost of a general-purpose string hash.
uint64_t LongKeyHash(std::string_view key) {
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
bool SameBytes(const char* a, const char* b, std::size_t n) {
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

}  // namespace

template <class V>
typename TKeyIndex<V>::TKeyCode TKeyIndex<V>::CodeOf(std::string_view key) {
  if (key.size() > kShortKeyBytes) {
    const uint64_t hash = LongKeyHash(key);
    // The hash bits the slot keeps are above those that place it.
    return {hash, kLongKeyMark | (hash & ~kLongKeyMark & ~kKeyAtMask)};
  }
  uint64_t word = uint64_t{key.size()} << kTopByteShift;
  for (std::size_t i = 0; i < key.size(); ++i) word |= uint64_t{static_cast<uint8_t>(key[i])} << (8 * i);
  return {Mixed(word), word};
}

template <class V>
std::size_t TKeyIndex<V>::ShardOf(std::string_view key, uint64_t shards) {
  // A table takes a slot from the low bits of the hash.
  constexpr int kShardBitsShift = 32;
  return static_cast<std::size_t>((CodeOf(key).hash >> kShardBitsShift) % shards);
}

// The slot holding key, or the empty slot where it would go.
template <class V>
std::size_t TKeyIndex<V>::SlotOf(std::string_view key, const TKeyCode& code) const {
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
V TKeyIndex<V>::Find(std::string_view key) const {
  if (fSlots.empty()) return V{};
  return fSlots[SlotOf(key, CodeOf(key))].rec;
}

template <class V>
void TKeyIndex<V>::Insert(std::string_view key, V rec) {
  if ((fCount + 1) * 2 > fSlots.size()) Grow();
  const TKeyCode code = CodeOf(key);
  TSlot& slot = fSlots[SlotOf(key, code)];
  if (slot.rec != V{}) return;
  slot = {code.word, rec};
  if (IsLongKey(code.word)) {
    // Keys are words and their tags: none comes near four gigabytes, nor
    // the arena near the terabyte its places can reach.
    slot.word |= fKeys.size();
    const auto length = static_cast<uint32_t>(key.size());
    fKeys.append(reinterpret_cast<const char*>(&length), kLengthBytes);
    fKeys.append(key);
  }
  ++fCount;
}

template <class V>
void TKeyIndex<V>::Clear() {
  // The table keeps its size: a tree emptied for the next text refills it.
  if (fCount > 0) std::fill(fSlots.begin(), fSlots.end(), TSlot{});
  fKeys.clear();
  fCount = 0;
}

template <class V>
void TKeyIndex<V>::Grow() {
  std::vector<TSlot> old = std::move(fSlots);
  fSlots = std::vector<TSlot>(old.empty() ? kFirstSize : old.size() * 2);
  const std::size_t mask = fSlots.size() - 1;
  // Keys are all different: each goes to the first empty slot from its
  // place in the larger table, found again from its hash.
  for (const TSlot& s : old) {
    if (s.rec == V{}) continue;
    uint64_t hash = Mixed(s.word);
    if (IsLongKey(s.word)) {
      const char* known = fKeys.data() + (s.word & kKeyAtMask);
      uint32_t length = 0;
      std::memcpy(&length, known, kLengthBytes);
      hash = LongKeyHash({known + kLengthBytes, length});
    }
    std::size_t at = static_cast<std::size_t>(hash) & mask;
    while (fSlots[at].rec != V{}) at = (at + 1) & mask;
    fSlots[at] = s;
  }
}

template class TKeyIndex<TWordlistNodeRec*>;
template class TKeyIndex<uint32_t>;

}  // namespace qm::wordlists
