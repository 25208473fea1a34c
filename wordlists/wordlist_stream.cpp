// The word-list stream: the level-0 sort key, the frequency order and the
// base list stream of the rows.
#include "wordlists/wordlist.h"

namespace qm::wordlists {

bool TQMWordList::SaveToStream(platform::TStream& s) {
  // Rows added without a sort have no frequency order yet; writing a stale
  // one would make the file unreadable in the frequency window.
  if (!FrequencyOrderIsPermutation()) ComputeFrequencyOrder();
  if (!platform::WriteByte(s, fcurrentsort[0]) || !platform::WriteInt32(s, Count())) return false;
  for (int32_t row : fFreqNums)
    if (!platform::WriteInt32(s, row)) return false;
  return TQMBaseList::SaveToStream(s);
}

bool TQMWordList::ReadFromStream(platform::TStream& s) {
  uint8_t key = 0;
  int32_t n = 0;
  bool ok = platform::ReadByte(s, key) && key < kWordlistSortKeys && platform::ReadInt32(s, n) && n >= 0 &&
            int64_t{n} * 4 <= s.Remaining();
  std::vector<int32_t> order;
  if (ok) {
    order.resize(n);
    for (int32_t& row : order) ok = ok && platform::ReadInt32(s, row);
  }
  ok = ok && TQMBaseList::ReadFromStream(s);
  if (ok) {
    fcurrentsort[0] = static_cast<wordlist_sort_system>(key);
    SortSettings.mainsorts[0] = ComparisonFor(fcurrentsort[0]);
    fFreqNums = std::move(order);
    // A count that differs from the rows read, or an order that is no
    // permutation of them, cannot be shown: the list is sorted afresh.
    if (n != Count() || !FrequencyOrderIsPermutation()) DoAlphabeticalAscendingSort();
  }
  SetModified(false);
  return ok;
}

}  // namespace qm::wordlists
