// The word-list tree's index of counted records, and its kin (see
// record_key_index.h).
#include "wordlists/record_key_index.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace qm::wordlists {

using namespace key_index_detail;

template <class V>
void TKeyIndex<V>::Insert(std::string_view key, V rec) {
  if ((fCount + 1) * 2 > fSlots.size()) Rehash(fSlots.empty() ? kFirstSize : fSlots.size() * 2);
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
void TKeyIndex<V>::Release() {
  fSlots.clear();
  fSlots.shrink_to_fit();
  fKeys.clear();
  fKeys.shrink_to_fit();
  fCount = 0;
}

template <class V>
void TKeyIndex<V>::Reserve(std::size_t keys) {
  std::size_t slots = std::max(kFirstSize, fSlots.size());
  while (slots < keys * 2) slots *= 2;
  if (slots > fSlots.size()) Rehash(slots);
}

template <class V>
void TKeyIndex<V>::Rehash(std::size_t slots) {
  std::vector<TSlot> old = std::move(fSlots);
  fSlots = std::vector<TSlot>(slots);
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
