// How evenly hits spread over the divisions of a text or a time line.
#pragma once

#include <cstdint>
#include <span>

namespace qm::platform {

// Juilland's D over the counts at indexes 0 .. last (n = last + 1):
// 1 - (sd / mean) / sqrt(n - 1), with the population standard deviation,
// clamped to [0, 1]. 0 when there are no hits or no divisions; 1 when
// there is one division. Indexes beyond the end of counts are not read.
double DispersionValue(std::span<const double> counts, int32_t last);

}  // namespace qm::platform
