// The library's own side of a sending: the job built from the report of
// the exception being handled, and the services that reach its events,
// its e-mail and web channels, the progress dialog, the clipboard and the
// message box.
#pragma once

#include "crashreport/report/dispatch_send.h"

namespace qm::crashreport {

// The report's texts and files as the handler left them, for the options
// given (which the job points at).
TSendingJob CurrentSendingJob(const TCrashModuleOptions& Options);

// Events fire through RunInRaisingThread for the current exception record;
// the bug-tracker modes file the report through the tracker's pages
// (tracker_send.h) unless another step is installed with SetTrackerSendStep.
TSendingServices DefaultSendingServices();

using TTrackerSendStep =
    std::function<bool(const TSendingJob& Job, const TWebTarget& Target, const std::vector<std::string>& Attachments,
                       std::vector<std::string>& CustomWebFields, bool& SuppressResultMessage)>;
void SetTrackerSendStep(TTrackerSendStep Step);

}  // namespace qm::crashreport
