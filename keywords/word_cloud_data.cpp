// The cloud's own list of words.
#include "keywords/word_cloud_data.h"

#include <algorithm>

namespace qm::keywords {

void TWordFreqAndSourceNumList::Clear() {
  fItems.clear();
  fThis = 0;
}

TWordFreqAndSourceNum TWordFreqAndSourceNumList::GetNext() {
  // At the end the cursor stays where it is, so every later call gives the empty record again,
  // whose weight of 0 EndsCloudSource reads as the end.
  if (fThis >= Count()) return {};
  return fItems[static_cast<std::size_t>(fThis++)];
}

void TWordFreqAndSourceNumList::SortByWeightDescending() {
  std::stable_sort(fItems.begin(), fItems.end(),
                   [](const TWordFreqAndSourceNum& a, const TWordFreqAndSourceNum& b) { return a.weight > b.weight; });
}

}  // namespace qm::keywords
