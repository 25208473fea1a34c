// Lends the central handler the report side's steps: the report text and
// identifier, the duplicate check, the screenshot, the dialogs and the
// how-to-reproduce request, saving to the log file, sending, and the dialog
// state the handler shares with the dialogs; and the duplicate check asked
// again after each step a handler runs. The program calls it once at
// start, after StartCrashLogLibrary; from then on an exception ends in a
// report in the log file.
#pragma once

namespace qm::crashreport {

void InstallCrashReportSteps();

}  // namespace qm::crashreport
