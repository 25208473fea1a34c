// A text with its rich-text runs: from each run's first character on, the
// text shows in the run's font.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::gridxls {

struct TRTFRun {
  uint16_t FirstChar = 0;
  uint16_t FontIndex = 0;
  bool operator==(const TRTFRun&) const = default;
};

using TRTFRunList = std::vector<TRTFRun>;

struct TRichString {
  std::u16string Value;
  TRTFRunList RTFRuns;
  bool operator==(const TRichString&) const = default;
};

}  // namespace qm::gridxls
