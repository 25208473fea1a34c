// The report of one hit of the search engine, and a list of such reports
// that can be put in the order of the hits in their buffer.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "textinput/search_stats.h"

namespace qm::textinput {

struct TSearchFound_Rec {
  // Byte addresses in the searched buffer: its start (twice, as the
  // receivers expect) and the hit's first character.
  const char* start_of_text = nullptr;
  const char* start_of_memory = nullptr;
  const char* where_hit_started = nullptr;
  // 100 x (hit's byte offset in the buffer + FileBytePos) / file size,
  // rounded; 0 when the size is not known.
  int32_t percent_of_file = 0;
  int32_t hit_pos_in_wchar_kinds = 0;  // index of the hit's first character
  int64_t FileBytePos = 0;             // start of the buffer in the file, bytes
  int32_t exact_hit_len = 0;           // characters matched
  int32_t hit_characters = 0;          // characters spanned
  int32_t search_number = 0;           // which search word
  int32_t hit_pos_in_characters = 0;   // as hit_pos_in_wchar_kinds
  std::array<uint8_t, 20> spare{};
  // The counts at the hit; the heading fields (offsets 12 and 32) are -1
  // when the hit is not inside a heading.
  TSearchStatsRec count_stats;
};

// Bytes from the start of the buffer to the hit (two per UTF-16 character).
// The hit's byte position in its file is FileBytePos plus this.
inline int64_t HitByteOffsetInBuffer(const TSearchFound_Rec& hit) {
  return hit.where_hit_started - hit.start_of_memory;
}

struct TSearchFoundHolder {
  TSearchFound_Rec fData;
};

class TSearchFoundList {
public:
  void Add(const TSearchFound_Rec& hit) { fHolders.push_back(TSearchFoundHolder{hit}); }
  int32_t Count() const { return static_cast<int32_t>(fHolders.size()); }
  const TSearchFoundHolder& Items(int32_t i) const { return fHolders.at(static_cast<std::size_t>(i)); }
  void Clear() { fHolders.clear(); }

  // 0 when both hits lie at the same byte offset, -1 when base lies before
  // other, else 1.
  static int Compare(const TSearchFoundHolder& base, const TSearchFoundHolder& other);
  // Orders the hits by their byte offset in the buffer (stable).
  void Sort();

private:
  std::vector<TSearchFoundHolder> fHolders;
};

}  // namespace qm::textinput
