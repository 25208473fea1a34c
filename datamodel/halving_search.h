// The search the lists' finds share over rows sorted alphabetically: steps
// over [0, upto) that halve the span left, only the sign of a comparison
// counting, as stored lists have always been searched.
#pragma once

#include <cstdint>

namespace qm::datamodel {

// The row whose Compare(row) is 0, or -1; Nearest is the row compared last.
// Compare(row) is below 0 when the row sorts before what is sought.
template <class Compare>
int32_t HalvingSearch(int32_t upto, Compare compare, int32_t& nearest) {
  int32_t lo = 0, hi = upto, mid = 0, step = 0, r = 0;
  do {
    mid = (lo + hi) / 2;
    r = compare(mid);
    step = (hi - lo) / 2;
    if (r < 0)
      lo += step;
    else
      hi -= step;
  } while (r != 0 && step >= 1);
  nearest = mid;
  return r == 0 ? mid : -1;
}

}  // namespace qm::datamodel
