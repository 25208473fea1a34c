// Timer bookkeeping; the loop delivers the ticks.
#include "platform/window/timer_table.h"

#include <algorithm>

namespace qm::platform {

// Holds one due time for each window and identifier pair, using times the caller passes in instead
// of reading a clock. Set replaces an existing entry, TakeDue collects what has come due and
// rearms it, and NextDue scans for the earliest time left.
void TTimerTable::Set(TTimerKey key, int64_t interval_ms, int64_t now_ms) {
  fTimers[key] = {interval_ms, now_ms + interval_ms};
}

bool TTimerTable::Kill(TTimerKey key) { return fTimers.erase(key) > 0; }

std::vector<TTimerKey> TTimerTable::TakeDue(int64_t now_ms) {
  std::vector<std::pair<int64_t, TTimerKey>> due;
  for (auto& [key, timer] : fTimers) {
    if (timer.due > now_ms) continue;
    due.emplace_back(timer.due, key);
    // Counted from now, not from the missed time: due at 1000 with interval 100 but taken at 1350,
    // it is next due at 1450.
    timer.due = now_ms + timer.interval;
  }
  // Timers due at the same time come out in key order.
  std::sort(due.begin(), due.end());
  std::vector<TTimerKey> keys;
  keys.reserve(due.size());
  for (const auto& [when, key] : due) keys.push_back(key);
  return keys;
}

std::optional<int64_t> TTimerTable::NextDue() const {
  std::optional<int64_t> next;
  for (const auto& [key, timer] : fTimers)
    if (!next || timer.due < *next) next = timer.due;
  return next;
}

}  // namespace qm::platform
