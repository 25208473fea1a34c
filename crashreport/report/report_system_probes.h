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

// The display adapter: its name, the version of its driver and its memory.
struct TVideoCardFacts {
  std::string Name;
  std::string DriverVersion;
  uint64_t MemoryBytes = 0;  // 0: not told
};
// "name (driver version - RAM n MB)", or without the memory when it is not
// told; empty when there is no adapter.
std::string VideoCardText(const TVideoCardFacts& card);
// The first display adapter the kernel's sysfs under root (normally "/sys")
// lists in class/drm: its PCI vendor and device named by the PCI ID list's
// text (pci.ids) when it holds them, else by their numbers; its driver, with
// the driver module's version when the module gives one; its video memory
// when the driver tells it (mem_info_vram_total).
TVideoCardFacts ProbeVideoCard(const std::string& root, std::string_view pciIds);
// The vendor's and device's names in a PCI ID list, joined by a blank;
// empty when the list lacks the vendor.
std::string PciDeviceName(std::string_view pciIds, uint32_t vendor, uint32_t device);

// The user's default printer as the printing system's clients choose it:
// LPDEST, else PRINTER, else the Default line of the user's and then of the
// system's lpoptions text; empty when none names one.
std::string DefaultPrinterName(const char* lpdest, const char* printer, std::string_view userOptions,
                               std::string_view systemOptions);
// The printer's driver as its PPD text names it: "nickname (driver
// version)", the version without blanks; the printer's name alone when the
// PPD text is empty (it cannot be read) or names no driver.
std::string PrinterText(const std::string& name, std::string_view ppd);

}  // namespace qm::crashreport
