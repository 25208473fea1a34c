// Counting quiet seconds.
#include "crashreport/report/dialog_autoclose.h"

namespace qm::crashreport {

// Counts seconds up to a limit: after Start(3) the third Tick answers true, and so do later ones
// until RestartCount or Stop.
bool TAutoCloseCounter::Start(int32_t seconds) {
  fSeconds = seconds > 0 ? seconds : 0;
  fCount = 0;
  return Running();
}

bool TAutoCloseCounter::Tick() {
  if (!Running()) return false;
  ++fCount;
  return fCount >= fSeconds;
}

}  // namespace qm::crashreport
