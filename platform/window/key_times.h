// When a key was made and when it was handled. Keys wait in the queue
// while the program is busy (a search, a redraw), so the pause a person
// made between two keys is the one between their own times, as the screen
// stamped its key events. Where a key has no time of its own (one that the
// script types is handled as it is made), the moment it was handled stands
// for it.
//
// On the thread that runs the windows.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/window/clock.h"

namespace qm::platform {

struct TKeyTimes {
  // On the message loop's clock.
  int64_t handled_ms;
  // On the screen's count of milliseconds (the X server's), which wraps at
  // 2^32.
  std::optional<uint32_t> made_ms;
};

// While one lives, the keys dispatched were made at made_ms on the screen's
// count (none: keys with no time of their own, hiding the time of a key
// being handled around them, as when a key's handler runs a modal loop).
// Scopes nest.
class TKeyMadeAt {
public:
  explicit TKeyMadeAt(std::optional<uint32_t> made_ms);
  ~TKeyMadeAt();
  TKeyMadeAt(const TKeyMadeAt&) = delete;
  TKeyMadeAt& operator=(const TKeyMadeAt&) = delete;

private:
  std::optional<uint32_t> fMadeMs;
  const TKeyMadeAt* fOuter;
  friend TKeyTimes KeyBeingHandled(const TClock& loop_clock);
};

// The times of the key being handled now, on the loop that runs on
// loop_clock.
TKeyTimes KeyBeingHandled(const TClock& loop_clock);

// Milliseconds from one key to a later one: between their own times when
// both have one, else between the moments they were handled.
int64_t PauseBetweenKeys(const TKeyTimes& earlier, const TKeyTimes& later);

}  // namespace qm::platform
