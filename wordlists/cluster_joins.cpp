// Joining cluster rows under the rows that contain them.
#include "platform/rt/work_in_progress.h"
#include "wordlists/cluster_joins.h"

#include <string>
#include <vector>

#include "platform/rt/globals.h"
#include "wordlists/wordlist.h"

namespace qm::wordlists {

void JoinClusters(TQMWordList& list, bool small_to_large) {
  platform::ResetStopLevel();
  // Each cluster padded with a space on both sides, so that a match starts
  // and ends at word boundaries.
  std::vector<std::u16string> padded;
  for (int32_t i = 0; i < list.Count(); ++i)
    padded.push_back(u" " + list.Entry(i)->ThisListsMainWordAsWideString(list.OperatingInUnicode()) + u" ");
  for (int32_t i = 0; i < list.Count() && platform::panic_mode == 0; ++i) {
    platform::MyYieldProcess();
    const std::u16string& ti = padded[static_cast<std::size_t>(i)];
    if (ti.size() <= 2) continue;
    for (int32_t j = i + 1; j < list.Count(); ++j) {
      const std::u16string& tj = padded[static_cast<std::size_t>(j)];
      if (tj.find(ti) != std::u16string::npos) {
        small_to_large ? list.Join(j, i, false) : list.Join(i, j, false);
      } else if (ti.find(tj) != std::u16string::npos) {
        small_to_large ? list.Join(i, j, false) : list.Join(j, i, false);
      }
    }
  }
}

}  // namespace qm::wordlists
