// Stream form of the search statistics.
#include "textinput/search_stats.h"

namespace qm::textinput {

// Stores the counts as consecutive int32 values; reading fills a local record first, so a short
// read leaves the caller's record unchanged.
bool ReadSearchStats(platform::TStream& s, TSearchStatsRec& rec) {
  TSearchStatsRec read;
  for (int32_t& v : read.values)
    if (!platform::ReadInt32(s, v)) return false;
  rec = read;
  return true;
}

bool WriteSearchStats(platform::TStream& s, const TSearchStatsRec& rec) {
  for (int32_t v : rec.values)
    if (!platform::WriteInt32(s, v)) return false;
  return true;
}

}  // namespace qm::textinput
