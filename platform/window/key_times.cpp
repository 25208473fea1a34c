// The own time of the key being handled, kept for the window thread, and
// the pause between two keys.
#include "platform/window/key_times.h"

namespace qm::platform {

namespace {

const TKeyMadeAt* gInnermostKey = nullptr;

}  // namespace

TKeyMadeAt::TKeyMadeAt(std::optional<uint32_t> made_ms) : fMadeMs(made_ms), fOuter(gInnermostKey) {
  gInnermostKey = this;
}

TKeyMadeAt::~TKeyMadeAt() { gInnermostKey = fOuter; }

TKeyTimes KeyBeingHandled(const TClock& loop_clock) {
  return {loop_clock.NowMs(), gInnermostKey != nullptr ? gInnermostKey->fMadeMs : std::nullopt};
}

int64_t PauseBetweenKeys(const TKeyTimes& earlier, const TKeyTimes& later) {
  if (!earlier.made_ms || !later.made_ms) return later.handled_ms - earlier.handled_ms;
  // Across the wrap of the count too: two keys a person typed are far less
  // than half of it apart.
  return static_cast<int32_t>(*later.made_ms - *earlier.made_ms);
}

}  // namespace qm::platform
