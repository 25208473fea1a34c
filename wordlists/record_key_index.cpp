// The word-list tree's index of counted records (see record_key_index.h).
#include "wordlists/record_key_index.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace qm::wordlists {

namespace {

constexpr std::size_t kFirstSize = 1024;
// Each key is kept in the arena as its length (four bytes), then its bytes.
constexpr std::size_t kLengthBytes = sizeof(uint32_t);
// A slot keeps the top 24 bits of its key's hash, so that nearly every
// other key in its way is passed without a look at the arena; the rest of
// the slot's first word is the key's place there.
constexpr int kKeyAtBits = 40;
constexpr uint64_t kKeyAtMask = (uint64_t{1} << kKeyAtBits) - 1;
uint64_t TagOf(uint64_t hash) { return hash & ~kKeyAtMask; }

// Keys are words of a few bytes, looked up once per running word: a few
// multiplications spread them well enough over the table, at a fraction
// of the cost of a general-purpose string hash.
std::size_t HashOf(std::string_view key) {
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
  return static_cast<std::size_t>(h);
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

std::string_view TRecordKeyIndex::KeyOf(const TSlot& slot) const {
  const std::size_t at = static_cast<std::size_t>(slot.tag_and_key_at & kKeyAtMask);
  uint32_t length = 0;
  std::memcpy(&length, fKeys.data() + at, kLengthBytes);
  return {fKeys.data() + at + kLengthBytes, length};
}

// The slot holding key, or the empty slot where it would go.
std::size_t TRecordKeyIndex::SlotOf(std::string_view key, std::size_t hash) const {
  const std::size_t mask = fSlots.size() - 1;
  const uint64_t tag = TagOf(hash);
  std::size_t at = hash & mask;
  for (;; at = (at + 1) & mask) {
    const TSlot& slot = fSlots[at];
    if (slot.rec == nullptr) return at;
    if ((slot.tag_and_key_at & ~kKeyAtMask) != tag) continue;
    const std::string_view known = KeyOf(slot);
    if (known.size() == key.size() && SameBytes(known.data(), key.data(), key.size())) return at;
  }
}

TWordlistNodeRec* TRecordKeyIndex::Find(std::string_view key) const {
  if (fSlots.empty()) return nullptr;
  return fSlots[SlotOf(key, HashOf(key))].rec;
}

void TRecordKeyIndex::Insert(std::string_view key, TWordlistNodeRec* rec) {
  if ((fCount + 1) * 2 > fSlots.size()) Grow();
  const std::size_t hash = HashOf(key);
  TSlot& slot = fSlots[SlotOf(key, hash)];
  if (slot.rec != nullptr) return;
  // Keys are words: none comes near four gigabytes, nor the arena near the
  // terabyte its offsets can reach.
  const auto length = static_cast<uint32_t>(key.size());
  slot = {TagOf(hash) | fKeys.size(), rec};
  fKeys.append(reinterpret_cast<const char*>(&length), kLengthBytes);
  fKeys.append(key);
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
  // hash, which the tag's bits cannot give back, so the key is hashed again.
  for (const TSlot& s : old) {
    if (s.rec == nullptr) continue;
    std::size_t at = HashOf(KeyOf(s)) & mask;
    while (fSlots[at].rec != nullptr) at = (at + 1) & mask;
    fSlots[at] = s;
  }
}

}  // namespace qm::wordlists
