// Word positions of a concordance line: one TSortInfoRec per sort position
// (50 is the hit, 49, 48... to its left, 51, 52... to its right), kept for
// sorting, collocates and display, and the lists that hold the positions
// beyond the eleven a line keeps inline.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rt/stream.h"

namespace qm::concordance {

// The highest boundary met between two words.
enum class Tcollocates_stop_at_type : uint8_t {
  no_limit = 0,
  punctuation = 1,
  sentence_break = 2,
  paragraph_break = 3,
  heading_break = 4,
  section_break = 5,
  end_of_text = 6,
};

inline constexpr int kSortPositions = 102;  // 0..101
inline constexpr int kHitPosition = 50;

// 6 bytes in files: start, length, barrier, one pad byte.
struct TSortInfoRec {
  static constexpr std::size_t kSize = 6;

  int16_t start_position = 0;  // first character, relative to the line's midpoint
  int16_t word_length = 0;     // 0: no word at this position
  uint8_t barrier = 0;         // Tcollocates_stop_at_type towards the next higher position

  bool operator==(const TSortInfoRec&) const = default;
};

bool ReadSortInfo(platform::TStream& s, TSortInfoRec& rec);
bool WriteSortInfo(platform::TStream& s, const TSortInfoRec& rec);

class TSortInfoRecList {
public:
  int32_t Count() const { return static_cast<int32_t>(fItems.size()); }
  void Add(const TSortInfoRec& rec) { fItems.push_back(rec); }
  void Clear() { fItems.clear(); }
  const std::vector<TSortInfoRec>& Items() const { return fItems; }

  // Appends n records; n is checked against the bytes left, and nothing is
  // appended unless all n were read.
  bool ReadFromStream(int32_t n, platform::TStream& Stream);
  bool SaveToStream(platform::TStream& Stream) const;

  bool operator==(const TSortInfoRecList&) const = default;

private:
  std::vector<TSortInfoRec> fItems;
};

// Item i, or a zeroed record outside the list.
TSortInfoRec SortInfoOfItem(const TSortInfoRecList& list, int32_t i);

// A count read from a file is usable when it is not negative and the bytes
// left hold that many records of record_size.
bool CountFitsStream(int64_t n, std::size_t record_size, const platform::TStream& s);

}  // namespace qm::concordance
