// Text forms of module and process facts for the report tables and the
// dialog pages: sizes in kilobytes, shortened versions, priority classes and
// module folders.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qm::crashreport {

struct TCrashProcessInfo;

// The priority classes a process is described by.
inline constexpr uint32_t kPriorityIdle = 64;
inline constexpr uint32_t kPriorityBelowNormal = 16384;
inline constexpr uint32_t kPriorityNormal = 32;
inline constexpr uint32_t kPriorityAboveNormal = 32768;
inline constexpr uint32_t kPriorityHigh = 128;
inline constexpr uint32_t kPriorityRealTime = 256;

// Empty for 0; else the count in kilobytes rounded to the nearest whole
// number (halves to even) and " Kb".
std::string SizeToKbText(uint64_t bytes);
// "1.2.3.4" gives "1.2.x"; a text with fewer than two points stays as it is.
std::string VersionToMajorMinorX(std::string_view version);
// "Low", "Below-Normal", "Normal", "Above-Normal", "High", "Real-Time";
// empty for any other value.
std::string PriorityClassToText(uint32_t priorityClass);
// Decimal text; "??" for 0.
std::string NumberOrUnknown(uint64_t number);
// The folder of a path without its trailing separator, except for the root,
// which keeps it.
std::string ModuleFolder(std::string_view path);
// A process's name without its folder, and its folder; a command name is
// all name, whatever it holds, and has no folder.
std::string ProcessFileName(const TCrashProcessInfo& process);
std::string ProcessFolder(const TCrashProcessInfo& process);

// The priority class of a thread base priority (0 to 31).
uint32_t PriorityClassOfBasePriority(int basePriority);
// The priority class of a process's nice value, or real-time for a process
// scheduled by a real-time policy.
uint32_t PriorityClassOfNice(int nice, bool realTimePolicy);

}  // namespace qm::crashreport
