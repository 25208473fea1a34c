// Pooling of (count, mean, standard deviation) triples when the statistics
// of two sets of texts are merged.
#pragma once

#include <cstdint>

namespace qm::platform {

// The triple as statistics records hold it: the standard deviation is the
// sample one (divided by count - 1).
struct TCountMeanSD {
  int32_t count = 0;
  float mean = 0;
  float sd = 0;
};

// The triple of the union of both samples. The count saturates at the
// int32 maximum rather than wrapping; an empty side leaves the other as it
// is.
TCountMeanSD MergedTextStats(const TCountMeanSD& mine, const TCountMeanSD& other);

}  // namespace qm::platform
