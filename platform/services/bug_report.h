// The step the program is at, kept for crash reports and for the messages
// of failed decoding, pre-processing and searching.
#pragma once

#include <string>

namespace qm::platform {

struct TBugReportStep {
  std::u16string caption;
  std::u16string routine;
};

// Keeps both and, when logging is on, logs "caption : routine".
void SetBugReportStep(const std::u16string& caption, const std::u16string& routine);
const TBugReportStep& BugReportStep();
// Forgets the step (at shut-down), without logging.
void ClearBugReportStep();
// The bug-report text filled with the kept caption and routine.
std::u16string GetBugReportText();

}  // namespace qm::platform
