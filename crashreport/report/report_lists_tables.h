// The modules and processes tables of a report, one row per entry of the
// library's registers, read under each register's lock.
#pragma once

#include <string>

#include "crashreport/capture/lists_modules.h"
#include "crashreport/capture/lists_processes.h"
#include "crashreport/capture/options_module.h"

namespace qm::crashreport {

// Handle (as many hexadecimal digits as the column is wide, at least 8),
// name, description, version, size, modification time and folder.
std::string ModulesTableText(const TCrashModulesList& Modules, const TCrashModuleOptions& Options);
// Identifier, name, description, version, memory, priority, threads and
// folder.
std::string ProcessesTableText(const TCrashProcessesList& Processes, const TCrashModuleOptions& Options);

}  // namespace qm::crashreport
