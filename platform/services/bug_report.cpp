// The bug-report step.
#include "platform/services/bug_report.h"

#include "platform/rt/log.h"
#include "platform/rt/resources.h"

namespace qm::platform {

namespace {
// Each thread that reads texts has its own step.
thread_local TBugReportStep gStep;
}

void SetBugReportStep(const std::u16string& caption, const std::u16string& routine) {
  gStep = {caption, routine};
  if (keeping_log) AddToLogFile(caption + u" : " + routine);
}

const TBugReportStep& BugReportStep() { return gStep; }

void ClearBugReportStep() { gStep = {}; }

std::u16string GetBugReportText() { return FormatResource("_QMBugReport", {gStep.caption, gStep.routine}); }

}  // namespace qm::platform
