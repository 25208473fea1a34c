// The running system's facts for a report (GatherSystemFacts in
// report_system_facts.h), from the kernel's files, the user database, the
// network interfaces, the window layer's screen and the printing system's
// settings. Every query is made afresh for each report.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "crashreport/capture/utils_paths.h"
#include "crashreport/report/net_charset.h"
#include "crashreport/report/report_system_facts.h"
#include "crashreport/report/report_system_probes.h"
#include "platform/window/screen.h"

namespace qm::crashreport {
namespace {

// A system file's text; empty when it cannot be read. The files read here
// are small, but a cap keeps a strange one from costing much.
std::string ReadSystemFile(const char* path) {
  constexpr std::size_t kMaximumBytes = 1 << 20;
  std::ifstream file(path, std::ios::binary);
  std::string text;
  std::istreambuf_iterator<char> it(file), end;
  for (; it != end && text.size() < kMaximumBytes; ++it) text += *it;
  return text;
}

void GatherUser(TSystemFacts& facts) {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
    facts.UserID = found->pw_name != nullptr ? found->pw_name : "";
    const std::string gecos = found->pw_gecos != nullptr ? found->pw_gecos : "";
    facts.OwnerName = gecos.substr(0, gecos.find(','));
  }
  facts.Privileges = ParseCapabilities(ReadSystemFile("/proc/self/status"));
}

// The screen as the display reported it to the window layer; nothing
// headless, where the layer's screen is only a stand-in.
void GatherDisplay(TSystemFacts& facts) {
  const platform::TScreen& screen = platform::Screen();
  if (screen.BitsPerPixel() == 0) return;
  facts.ScreenWidth = screen.Width();
  facts.ScreenHeight = screen.Height();
  facts.BitsPerPixel = screen.BitsPerPixel();
  facts.DisplayDPI = screen.PixelsPerInch();
}

// The names of PCI vendors and devices, where the system keeps them.
std::string PciIdList() {
  for (const char* path : {"/usr/share/misc/pci.ids", "/usr/share/hwdata/pci.ids"}) {
    std::ifstream file(path, std::ios::binary);
    if (file) return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  return {};
}

// The default printer and the driver its PPD names, when the PPD may be
// read (the printing system often keeps it from users).
std::string DefaultPrinterText() {
  const char* home = std::getenv("HOME");
  const std::string userOptions =
      home != nullptr && *home != '\0' ? ReadSystemFile((std::string(home) + "/.cups/lpoptions").c_str()) : "";
  const std::string name = DefaultPrinterName(std::getenv("LPDEST"), std::getenv("PRINTER"), userOptions,
                                              ReadSystemFile("/etc/cups/lpoptions"));
  if (name.empty()) return {};
  // An instance ("name/draft") has the printer's PPD.
  const std::string printer = name.substr(0, name.find('/'));
  if (printer.find("..") != std::string::npos) return name;
  return PrinterText(name, ReadSystemFile(("/etc/cups/ppd/" + printer + ".ppd").c_str()));
}

void GatherComputer(TSystemFacts& facts, const std::string& programFile) {
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0) facts.ComputerName = host;
  const TMemoryFacts memory = ParseMemInfo(ReadSystemFile("/proc/meminfo"));
  facts.TotalMemoryBytes = memory.TotalBytes;
  facts.FreeMemoryBytes = memory.AvailableBytes;
  struct statvfs disk {};
  const std::string folder = ExtractFilePath(programFile);
  if (statvfs(folder.empty() ? "/" : folder.c_str(), &disk) == 0) {
    facts.TotalDiskBytes = uint64_t(disk.f_blocks) * disk.f_frsize;
    facts.FreeDiskBytes = uint64_t(disk.f_bavail) * disk.f_frsize;
  }
  facts.SystemUpTimeDays = ParseUpTimeDays(ReadSystemFile("/proc/uptime"));
  const TProcessorFacts processor = ParseCpuInfo(ReadSystemFile("/proc/cpuinfo"));
  facts.ProcessorName = processor.Name;
  facts.ProcessorVendor = processor.Vendor;
  facts.ProcessorIdentifier = processor.Identifier;
  GatherDisplay(facts);
  facts.VideoCard = VideoCardText(ProbeVideoCard("/sys", PciIdList()));
  facts.Printer = DefaultPrinterText();
}

std::string ProcessLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') return value;
  return "C";
}

void GatherOperatingSystem(TSystemFacts& facts) {
  std::string release = ReadSystemFile("/etc/os-release");
  if (release.empty()) release = ReadSystemFile("/usr/lib/os-release");
  facts.OSName = ParseOsReleaseName(release);
  utsname names{};
  if (uname(&names) == 0) {
    if (facts.OSName.empty()) facts.OSName = names.sysname;
    facts.OSBuild = names.release;
    facts.OSUpdate = names.version;
  }
  facts.OSLanguage = LanguageNameOfLocale(ProcessLocaleName());
  facts.Charset = DefaultAnsiCharset();
}

std::string DottedIPv4(const sockaddr* address) {
  if (address == nullptr || address->sa_family != AF_INET) return {};
  char dotted[INET_ADDRSTRLEN] = {};
  const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(address);
  return inet_ntop(AF_INET, &ipv4->sin_addr, dotted, sizeof dotted) != nullptr ? dotted : "";
}

// One adapter per interface with an IPv4 address, loopback left out, each
// with its first address.
void GatherNetwork(TSystemFacts& facts) {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return;
  const auto gateways = ParseDefaultGateways(ReadSystemFile("/proc/net/route"));
  const std::vector<std::string> servers = ParseResolvConfServers(ReadSystemFile("/etc/resolv.conf"));
  std::vector<std::string> seen;
  for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || entry->ifa_name == nullptr ||
        (entry->ifa_flags & IFF_LOOPBACK) != 0)
      continue;
    const std::string name = entry->ifa_name;
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
    seen.push_back(name);
    TNetworkAdapterFacts adapter;
    adapter.IPAddress = DottedIPv4(entry->ifa_addr);
    adapter.Mask = DottedIPv4(entry->ifa_netmask);
    if (const auto gateway = gateways.find(name); gateway != gateways.end()) adapter.Gateway = gateway->second;
    adapter.DNSServers = servers;
    facts.Adapters.push_back(std::move(adapter));
  }
  freeifaddrs(interfaces);
}

}  // namespace

TSystemFacts GatherSystemFacts(const std::string& programFile) {
  TSystemFacts facts;
  GatherUser(facts);
  GatherComputer(facts, programFile);
  GatherOperatingSystem(facts);
  GatherNetwork(facts);
  return facts;
}

std::string SenderDisplayName() {
  TSystemFacts facts;
  GatherUser(facts);
  return facts.OwnerName.empty() ? facts.UserID : facts.OwnerName;
}

}  // namespace qm::crashreport
