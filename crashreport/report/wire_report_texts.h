// The report texts of the exception being handled, as the central handler
// asks for them: the exception's facts read from the object it was given,
// the start of the identifier's text, and the whole report built from the
// handler's state and the facts of the running program and system.
#pragma once

#include <string>

#include "crashreport/capture/central_steps.h"
#include "crashreport/report/report_exception_texts.h"

namespace qm::crashreport {

// An object that is no valid class instance is not valid; one outside the
// std::exception family has a class but no message.
TExceptionFacts ExceptionFactsOfObject(const void* Obj);

// The application, exception module and exception class names run
// together, as the report shows each of them.
std::string ReportIdentifierHeaderText(const TCentralHandlerCall& Call);

// Builds the report text and keeps its parts for the dialogs, the log and
// sending (CurrentReportTexts); returns the whole text.
std::string BuildCurrentReportText(const TReportRequest& Request);

}  // namespace qm::crashreport
