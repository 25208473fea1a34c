// The active-controls facts of a report that the window layer gives: the
// foreground window's class and text, and whether the program shows
// windows at all (a program without a window layer is a console program,
// whose report has no active-controls section).
#pragma once

#include "crashreport/report/report_header.h"

namespace qm::crashreport {

// Fills ForegroundWindowClass, ForegroundWindowText and GUIApplication from
// the installed window layer.
void GatherWindowFacts(TReportHeaderInput& Input);

}  // namespace qm::crashreport
