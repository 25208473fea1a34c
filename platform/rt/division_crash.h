// The runtime's way of trying the crash reports: an integer division by
// zero that reaches the processor, so that the crash-report library meets
// the arithmetic fault as it would meet a real one. The library turns it
// into the runtime's exception at the division (built to let it throw
// there), which the caller's handlers see; the report is made and the
// program goes on.
#pragma once

namespace qm::platform {

void CauseADivisionCrash();

}  // namespace qm::platform
