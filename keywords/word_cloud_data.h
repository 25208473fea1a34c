// The words a word cloud is drawn from: one record per word, handed over
// one at a time by the list being shown (its source), and the list the
// cloud keeps when it sorts them by weight before placing them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "datamodel/base_data_class.h"

namespace qm::keywords {

// Word, weight and source number (the word's grid row, list row + 1); a
// record of weight 0 or with an empty word ends a source.
using TWordFreqAndSourceNum = datamodel::TWordFreqAndSourceNum;

// The source of a cloud: gives the next record at each call.
using TWordCloudWordGetNext = std::function<TWordFreqAndSourceNum()>;

inline bool EndsCloudSource(const TWordFreqAndSourceNum& rec) { return rec.weight == 0 || rec.word.empty(); }

class TWordFreqAndSourceNumList {
public:
  void Add(const TWordFreqAndSourceNum& rec) { fItems.push_back(rec); }
  int32_t Count() const { return static_cast<int32_t>(fItems.size()); }
  const TWordFreqAndSourceNum& Items(int32_t i) const { return fItems.at(static_cast<std::size_t>(i)); }
  // Drops every record and puts the cursor back at the start.
  void Clear();
  // The record at the cursor (a record of zeros past the end), then moves
  // the cursor on.
  TWordFreqAndSourceNum GetNext();
  // Heaviest first; records of equal weight keep their order, so the same
  // source always gives the same cloud.
  void SortByWeightDescending();

private:
  std::vector<TWordFreqAndSourceNum> fItems;
  int32_t fThis = 0;
};

}  // namespace qm::keywords
