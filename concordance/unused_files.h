// The texts of a concordance run that gave no lines: each one's date and
// word count. Stream form: int32 count, then per text a float64 date and an
// int32 word count (the count is checked against the bytes left).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rt/stream.h"

namespace qm::concordance {

struct TUnusedFileFrecHolder {
  double textual_date = 0;
  int32_t words = 0;

  bool operator==(const TUnusedFileFrecHolder&) const = default;
};

class TUnusedFileList {
public:
  static constexpr std::size_t kItemSize = 12;

  int32_t Count() const { return static_cast<int32_t>(fItems.size()); }
  void Add(const TUnusedFileFrecHolder& item) { fItems.push_back(item); }
  void Clear() { fItems.clear(); }
  const std::vector<TUnusedFileFrecHolder>& Items() const { return fItems; }

  bool SaveToStream(platform::TStream& s) const;
  // Replaces the list only when the whole section was read.
  bool ReadFromStream(platform::TStream& s);

private:
  std::vector<TUnusedFileFrecHolder> fItems;
};

}  // namespace qm::concordance
