// The running processes of the computer, read from /proc into
// RunningProcesses for the report's process table.
#pragma once

#include <optional>
#include <string_view>

#include "crashreport/capture/lists_processes.h"

namespace qm::crashreport {

// Rebuilds RunningProcesses, sorted by process identifier. Processes that
// end or cannot be read while the list is built are left out.
void RefreshProcessesList();

// The facts of one /proc/<pid>/stat text: identifier, name (the command
// name), priority class, resident memory and thread count. Empty when the
// text is not of that form.
std::optional<TCrashProcessInfo> ProcessInfoFromStat(std::string_view statText, long pageSize);

}  // namespace qm::crashreport
