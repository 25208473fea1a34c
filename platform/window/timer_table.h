// The running timers of the message loop: each belongs to a window and an
// identifier, fires every interval, and is due again one interval after it
// fired (a late loop gets one tick, not a burst of the ticks it missed).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/window/window_handles.h"

namespace qm::platform {

using TTimerKey = std::pair<TWindowHandle, uintptr_t>;

class TTimerTable {
public:
  // Starts the timer, or restarts it with the new interval: first due at
  // now + interval_ms.
  void Set(TTimerKey key, int64_t interval_ms, int64_t now_ms);
  // False when no such timer runs.
  bool Kill(TTimerKey key);
  bool Contains(TTimerKey key) const { return fTimers.contains(key); }
  // The timers due at now_ms, earliest first, each made due again one
  // interval from now.
  std::vector<TTimerKey> TakeDue(int64_t now_ms);
  // When the next timer is due; none when no timer runs.
  std::optional<int64_t> NextDue() const;

private:
  struct TTimer {
    int64_t interval = 0;
    int64_t due = 0;
  };
  std::map<TTimerKey, TTimer> fTimers;
};

}  // namespace qm::platform
