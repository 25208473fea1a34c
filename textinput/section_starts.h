// Byte positions in a text where kept section or media tags begin, gathered
// chunk by chunk and kept sorted. Stream form: int32 count, then one int64
// byte position per start.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/rt/stream.h"

namespace qm::textinput {

struct TSectionStartHolder {
  int64_t byte_position = 0;
  bool operator==(const TSectionStartHolder&) const = default;
};

class TSectionStartsList {
public:
  int32_t Count() const { return static_cast<int32_t>(fItems.size()); }
  const TSectionStartHolder& Item(int32_t i) const { return fItems[static_cast<std::size_t>(i)]; }
  void Add(TSectionStartHolder holder) { fItems.push_back(holder); }
  void Clear() { fItems.clear(); }
  // Keeps the first count starts (those gathered before a chunk read again).
  void KeepFirst(int32_t count) { fItems.resize(std::min(fItems.size(), static_cast<std::size_t>(std::max(count, 0)))); }
  // Keeps the starts before byte_position (those of a chunk cut short).
  void KeepBefore(int64_t byte_position) {
    std::erase_if(fItems, [&](const TSectionStartHolder& h) { return h.byte_position >= byte_position; });
  }
  // Orders the starts by position (SortSectionTags).
  void SortSectionTags();

  bool SaveToStream(platform::TStream& s) const;
  // Replaces the list; false on a short or impossible count, leaving it empty.
  bool ReadFromStream(platform::TStream& s);

  bool operator==(const TSectionStartsList&) const = default;

private:
  std::vector<TSectionStartHolder> fItems;
};

}  // namespace qm::textinput
