// Ordering hit reports by their place in the buffer.
#include "textinput/search_found.h"

#include <algorithm>

namespace qm::textinput {

int TSearchFoundList::Compare(const TSearchFoundHolder& base, const TSearchFoundHolder& other) {
  const int64_t a = HitByteOffsetInBuffer(base.fData);
  const int64_t b = HitByteOffsetInBuffer(other.fData);
  return a == b ? 0 : a < b ? -1 : 1;
}

void TSearchFoundList::Sort() {
  std::stable_sort(fHolders.begin(), fHolders.end(),
                   [](const TSearchFoundHolder& a, const TSearchFoundHolder& b) { return Compare(a, b) < 0; });
}

}  // namespace qm::textinput
