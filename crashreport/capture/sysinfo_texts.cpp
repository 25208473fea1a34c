// Text forms of module and process facts.
#include "crashreport/capture/sysinfo_texts.h"

#include <cmath>

#include "crashreport/capture/lists_processes.h"
#include "crashreport/capture/utils_paths.h"

namespace qm::crashreport {

// Turns facts about modules and processes into short texts and maps two priority scales onto one
// set of class values. The functions keep no state; their results depend only on their arguments.
// The priority functions meet in the class values: nice 5 becomes kPriorityBelowNormal, which
// PriorityClassToText gives as "Below-Normal".
std::string SizeToKbText(uint64_t bytes) {
  if (bytes == 0) return {};
  // nearbyint rounds halves to the even neighbour in the default mode.
  const double kilobytes = std::nearbyint(static_cast<double>(bytes) / 1024.0);
  // 2560 bytes are 2.5 and give "2 Kb"; sizes from 1 to 512 bytes give "0 Kb", not an empty text.
  return std::to_string(static_cast<uint64_t>(kilobytes)) + " Kb";
}

std::string VersionToMajorMinorX(std::string_view version) {
  const auto first = version.find('.');
  if (first == std::string_view::npos) return std::string(version);
  const auto second = version.find('.', first + 1);
  if (second == std::string_view::npos) return std::string(version);
  return std::string(version.substr(0, second + 1)) + "x";
}

std::string PriorityClassToText(uint32_t priorityClass) {
  switch (priorityClass) {
    case kPriorityIdle: return "Low";
    case kPriorityBelowNormal: return "Below-Normal";
    case kPriorityNormal: return "Normal";
    case kPriorityAboveNormal: return "Above-Normal";
    case kPriorityHigh: return "High";
    case kPriorityRealTime: return "Real-Time";
    default: return {};
  }
}

std::string NumberOrUnknown(uint64_t number) {
  return number == 0 ? std::string("??") : std::to_string(number);
}

std::string ModuleFolder(std::string_view path) {
  const auto separator = path.rfind('/');
  if (separator == std::string_view::npos) return {};
  // "/usr/lib/libz.so" gives "/usr/lib", while "/init" has its separator at 0 and keeps "/".
  return std::string(path.substr(0, separator == 0 ? 1 : separator));
}

std::string ProcessFileName(const TCrashProcessInfo& process) {
  // A command name may hold a slash of its own, as in "kworker/0:1", so only a real path is cut.
  return process.NameIsPath ? ExtractFileName(process.Name) : process.Name;
}

std::string ProcessFolder(const TCrashProcessInfo& process) {
  return process.NameIsPath ? ModuleFolder(process.Name) : std::string();
}

uint32_t PriorityClassOfBasePriority(int basePriority) {
  // 0 stands for no class here, and PriorityClassToText turns it into an empty text.
  if (basePriority <= 0) return 0;
  if (basePriority <= 5) return kPriorityIdle;
  if (basePriority <= 7) return kPriorityBelowNormal;
  if (basePriority <= 9) return kPriorityNormal;
  if (basePriority <= 12) return kPriorityAboveNormal;
  if (basePriority <= 23) return kPriorityHigh;
  return kPriorityRealTime;
}

uint32_t PriorityClassOfNice(int nice, bool realTimePolicy) {
  // Tested first because the nice value has no effect under a real-time policy.
  if (realTimePolicy) return kPriorityRealTime;
  if (nice >= 10) return kPriorityIdle;
  if (nice >= 1) return kPriorityBelowNormal;
  if (nice == 0) return kPriorityNormal;
  if (nice >= -10) return kPriorityAboveNormal;
  return kPriorityHigh;
}

}  // namespace qm::crashreport
