// The web step's bug-tracker modes (PhpTracker, CgiTracker, AspTracker): the report
// filed through the tracker's pages (tracker_post.h) with the options'
// tracker login, project, category and assignee, the report archive as the
// attachment, and the outcome turned into success, a notice that the bug
// is closed, or the library's last error.
#pragma once

#include <string>
#include <vector>

#include "crashreport/report/dispatch_send.h"
#include "crashreport/report/tracker_post.h"

namespace qm::crashreport {

// The step installed by default (SetTrackerSendStep). CustomWebFields are
// the custom web fields the events asked for; true when the report was
// filed or the bug is closed.
bool SendReportToTracker(const TSendingJob& Job, const TWebTarget& Target, const std::vector<std::string>& Attachments,
                         std::vector<std::string>& CustomWebFields, bool& SuppressResultMessage);

// URL with its login and port (PortText empty: no port).
std::string BuildTrackerURL(const std::string& URL, const std::string& User, const std::string& Password,
                            const std::string& PortText);

// srOK and srBugClosed: nothing; any other result becomes the library's
// last error: the result's customized text, a blank line, the response's
// error code and message.
void ReportTrackerSendError(TSendResult Result, const THTTPResponse& Response, const TCrashModuleOptions& Options);

}  // namespace qm::crashreport
