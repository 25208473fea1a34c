// The internal-error report: what the library writes when a step of its own
// handling fails. It is produced only where a developer can act on it (under
// a debugger), is added to a file of its own next to the executable, and the
// user may hand it to the library's support address.
#pragma once

#include <cstdint>
#include <string>

namespace qm::crashreport {

inline constexpr const char* kLibrarySupportAddress = "crashlog-support@localhost";

// True only while an internal-error report is being produced; the location
// lookup then keeps the library's own units in stack rows.
bool ShowLibraryUnits();

// Reports a failure of the library itself. section names the failing step
// (the central handler's step number, or the leak tracker's step name). Call
// it from the catch block that caught the failure. Never throws.
void ReportInternalError(const std::string& section);

// Where the report goes when no hook says otherwise: beside the executable
// under a name of its own, else in the per-user folder; empty when neither
// can be written.
std::string DefaultInternalErrorReportPath();

// One row per frame of the calling thread's stack, continuation rows
// indented under the "Call Stack: " label.
std::string InternalStackDump();
// "$address - [module] file - unit - class - procedure - line[offset]".
std::string DescribeAddress(uintptr_t address);
// The 32 bytes at address as "$hh " each; empty when they cannot be read.
std::string DumpBytesAt(uintptr_t address);

}  // namespace qm::crashreport
