// The word-list tree's index of counted records (see record_key_index.h).
#include "wordlists/record_key_index.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace qm::wordlists {

namespace {

constexpr std::size_t kFirstSize = 1024;
// Keys of up to this many bytes stand in their slot.
constexpr std::size_t kPackedBytes = sizeof(uint64_t);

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

// The part of a hash a slot keeps: enough to place the key in any table
// of fewer than four billion slots, so growing the table needs no key.
uint32_t KeptHash(uint64_t hash) { return static_cast<uint32_t>(hash); }

}  // namespace

// Keys are words of a few bytes, looked up once per running word: a few
// multiplications spread them well enough over the table, at a fraction
// of the cost of a general-purpose string hash. The last bytes, packed in
// a word on the way, are the whole of a short key.
TRecordKeyIndex::TKeyCode TRecordKeyIndex::CodeOf(std::string_view key) {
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
  h = (h ^ tail) * 0xC4CEB9FE1A85EC53ULL;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ULL;
  h ^= h >> 32;
  return {h, key.size() <= kPackedBytes ? tail : 0};
}

// The slot holding key, or the empty slot where it would go.
std::size_t TRecordKeyIndex::SlotOf(std::string_view key, const TKeyCode& code) const {
  const std::size_t mask = fSlots.size() - 1;
  const uint32_t kept = KeptHash(code.hash);
  std::size_t at = kept & mask;
  for (;; at = (at + 1) & mask) {
    const TSlot& slot = fSlots[at];
    if (slot.rec == nullptr) return at;
    if (slot.hash != kept || slot.length != key.size()) continue;
    if (key.size() <= kPackedBytes ? slot.packed_or_key_at == code.packed
                                   : SameBytes(fKeys.data() + slot.packed_or_key_at, key.data(), key.size()))
      return at;
  }
}

TWordlistNodeRec* TRecordKeyIndex::Find(std::string_view key) const {
  if (fSlots.empty()) return nullptr;
  return fSlots[SlotOf(key, CodeOf(key))].rec;
}

void TRecordKeyIndex::Insert(std::string_view key, TWordlistNodeRec* rec) {
  if ((fCount + 1) * 2 > fSlots.size()) Grow();
  const TKeyCode code = CodeOf(key);
  TSlot& slot = fSlots[SlotOf(key, code)];
  if (slot.rec != nullptr) return;
  // Keys are words and their tags: none comes near four gigabytes.
  slot = {code.packed, static_cast<uint32_t>(key.size()), KeptHash(code.hash), rec};
  if (key.size() > kPackedBytes) {
    slot.packed_or_key_at = fKeys.size();
    fKeys.append(key);
  }
  ++fCount;
}

void TRecordKeyIndex::Clear() {
  // The table keeps its size: a tree emptied for the next text refills it.
  if (fCount > 0) std::fill(fSlots.begin(), fSlots.end(), TSlot{});
  fKeys.clear();
  fCount = 0;
}

void TRecordKeyIndex::Grow() {
  std::vector<TSlot> old = std::move(fSlots);
  fSlots = std::vector<TSlot>(old.empty() ? kFirstSize : old.size() * 2);
  const std::size_t mask = fSlots.size() - 1;
  // Keys are all different: each goes to the first empty slot from its
  // place in the larger table.
  for (const TSlot& s : old) {
    if (s.rec == nullptr) continue;
    std::size_t at = s.hash & mask;
    while (fSlots[at].rec != nullptr) at = (at + 1) & mask;
    fSlots[at] = s;
  }
}

}  // namespace qm::wordlists
