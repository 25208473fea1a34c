// Readers of the Linux system files behind a report's system facts. Each
// takes the file's text, so that tests give fixed texts; what a text does
// not hold stays empty.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crashreport/report/report_system_facts.h"

namespace qm::crashreport {

struct TMemoryFacts {
  std::optional<uint64_t> TotalBytes, AvailableBytes;
};
// /proc/meminfo: MemTotal and MemAvailable (MemFree on older kernels).
TMemoryFacts ParseMemInfo(std::string_view text);

struct TProcessorFacts {
  std::string Name, Vendor, Identifier;
};
// /proc/cpuinfo, its first processor: the model name, the vendor and
// "Family f Model m Stepping s".
TProcessorFacts ParseCpuInfo(std::string_view text);

// os-release: PRETTY_NAME, else NAME and VERSION.
std::string ParseOsReleaseName(std::string_view text);

// resolv.conf: the name servers in order.
std::vector<std::string> ParseResolvConfServers(std::string_view text);

// /proc/net/route: each interface's default gateway in dotted form.
std::map<std::string, std::string> ParseDefaultGateways(std::string_view text);

// /proc/<pid>/status: one privilege per capability the process may use,
// switched on when it is in the effective set.
std::vector<TPrivilegeFact> ParseCapabilities(std::string_view text);

// The English name of the language of a locale name ("de_DE.UTF-8" gives
// "German"); the language code itself when it is not in the table.
std::string LanguageNameOfLocale(std::string_view locale);

// /proc/uptime: seconds since the system started, as days.
double ParseUpTimeDays(std::string_view text);

}  // namespace qm::crashreport
