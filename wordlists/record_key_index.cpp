// The word-list tree's index of counted records (see record_key_index.h).
#include "wordlists/record_key_index.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace qm::wordlists {

namespace {

constexpr std::size_t kFirstSize = 1024;

}  // namespace

// The slot holding key, or the empty slot where it would go.
std::size_t TRecordKeyIndex::SlotOf(std::string_view key, std::size_t hash) const {
  const std::size_t mask = fSlots.size() - 1;
  std::size_t at = hash & mask;
  while (fSlots[at].rec != nullptr && (fSlots[at].hash != hash || KeyOf(fSlots[at]) != key)) at = (at + 1) & mask;
  return at;
}

TWordlistNodeRec* TRecordKeyIndex::Find(std::string_view key) const {
  if (fSlots.empty()) return nullptr;
  return fSlots[SlotOf(key, std::hash<std::string_view>{}(key))].rec;
}

void TRecordKeyIndex::Insert(std::string_view key, TWordlistNodeRec* rec) {
  if ((fCount + 1) * 2 > fSlots.size()) Grow();
  const std::size_t hash = std::hash<std::string_view>{}(key);
  TSlot& slot = fSlots[SlotOf(key, hash)];
  if (slot.rec != nullptr) return;
  slot = {hash, fKeys.size(), key.size(), rec};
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
  for (TSlot& s : old)
    if (s.rec != nullptr) fSlots[SlotOf(KeyOf(s), s.hash)] = s;
}

}  // namespace qm::wordlists
