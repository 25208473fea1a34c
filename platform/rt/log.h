// The program's log: one line per call, appended to the log file while
// keeping_log is set. The log never throws and never stops the program; a
// log that cannot be written is silently skipped.
#pragma once

#include <string>
#include <string_view>

namespace qm::platform {

extern bool keeping_log;

void SetLogFilename(const std::string& path);
const std::string& LogFilename();

// Appends text and a line end; with_time puts "YYYY-MM-DD hh:nn:ss " first.
void AddToLogFile(std::u16string_view text, bool with_time = false);
void AddToLogFile(std::string_view text_utf8, bool with_time = false);

// The shut-down line of one unit: "quit <unit>, " (when logging is on).
void LogUnitQuit(std::string_view unit_name);

}  // namespace qm::platform
