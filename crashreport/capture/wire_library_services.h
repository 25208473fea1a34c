// The services the library lends its own parts at start-up: the central
// handler behind the front door, the module options' control of the freeze
// watchdog, and the readers through which registered modules get their
// debug data. Start-up installs them before any exception can be handled;
// shut-down takes them back in the reverse order.
#pragma once

namespace qm::crashreport {

void InstallLibraryServices();
void RemoveLibraryServices();

}  // namespace qm::crashreport
