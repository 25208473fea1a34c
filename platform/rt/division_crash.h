// The runtime's way of trying the crash reports: an integer division by
// zero that reaches the processor, so that the crash-report library meets
// the arithmetic fault as it would meet a real one, reports it, and the
// program ends as after any fatal fault.
#pragma once

namespace qm::platform {

void CauseADivisionCrash();

}  // namespace qm::platform
