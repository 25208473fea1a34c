// What a person sets for crash reports without rebuilding the program: the
// file crash-reports.txt in the user's settings folder ($QM_HOME), one
// "name = value" a line, "#" starting a comment (docs/crash-reports.md
// lists the names). Missing names keep the built-in choices; a line that
// cannot be read is named in one message and changes nothing.
#pragma once

#include <string>
#include <vector>

namespace qm::crashreport {
class TCrashModuleOptions;
}

namespace qm::app {

inline constexpr const char* kCrashReportSettingsFileName = "crash-reports.txt";

// Applies the settings text to the options; returns the messages for the
// lines it could not read. ReportFolder receives the folder named by
// "folder" (left as it is when none).
std::vector<std::string> ApplyCrashReportSettings(const std::string& text, crashreport::TCrashModuleOptions& options,
                                                  std::string& ReportFolder);

// Reads the file from the user's settings folder, when it exists, into the
// program's options and report folder; the messages are shown.
void LoadCrashReportSettings();

}  // namespace qm::app
