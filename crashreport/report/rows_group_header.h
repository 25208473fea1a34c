// The header text of one group of call-stack rows, shown by the detailed
// dialog's call-stack page and written by the report tables: for a leak its
// type, total size and count; for a thread whether it raised, runs or
// called, its ID and priority, its class, and a main-thread mark.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace qm::crashreport {

struct TCrashDebugInfo;
class TCrashModuleOptions;
class TCrashThreadsList;

// Reads a thread's scheduling priority now; none when the thread is gone.
using TThreadPriorityReader = std::function<std::optional<int32_t>(uint32_t threadID)>;

// The priority of a thread of this process (its nice value).
std::optional<int32_t> ReadThreadPriority(uint32_t threadID);

// withMarks adds the report's marks: "+" before a leak, "*" before the
// exception thread, and the class item even when no class is known. Over
// the library's threads register, the exception thread of the exception
// being handled.
std::string BuildStackGroupHeader(const TCrashDebugInfo& row, bool withMarks,
                                  const TCrashModuleOptions& options);
// The same over a given thread register (none: no thread is listed). The
// exception thread is the one whose ID is exceptionThreadID; with 0 (not
// known) any block that starts at its thread's current instruction is.
std::string BuildStackGroupHeader(const TCrashDebugInfo& row, bool withMarks,
                                  const TCrashModuleOptions& options, TCrashThreadsList* threads,
                                  uint32_t mainThreadID, const TThreadPriorityReader& readPriority,
                                  uint32_t exceptionThreadID = 0);

}  // namespace qm::crashreport
