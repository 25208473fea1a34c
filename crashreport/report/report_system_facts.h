// What a report says about the computer, its user, operating system and
// network, gathered from the system at each report. The header sections are
// built from these facts alone, so tests give fixed facts; GatherSystemFacts
// asks the running system.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qm::crashreport {

struct TPrivilegeFact {
  std::string Name;
  bool Enabled = false;
};

struct TNetworkAdapterFacts {
  std::string IPAddress;  // the adapter's first IPv4 address; empty when none
  std::string Mask;
  std::string Gateway;  // empty when the adapter has no gateway
  bool DHCPEnabled = false;
  // False when the adapter's DNS servers could not be learnt.
  bool DNSServersKnown = true;
  std::vector<std::string> DNSServers;
};

struct TSystemFacts {
  // User
  std::string UserID;     // log-on name
  std::string OwnerName;  // the user's full name
  std::string CompanyName;
  std::vector<TPrivilegeFact> Privileges;
  // Computer; a size or time the system did not give is empty.
  std::string ComputerName;
  std::optional<uint64_t> TotalMemoryBytes, FreeMemoryBytes;
  std::optional<uint64_t> TotalDiskBytes, FreeDiskBytes;  // of the program's file system
  double SystemUpTimeDays = 0;
  std::string ProcessorName, ProcessorVendor, ProcessorIdentifier;
  int32_t ScreenWidth = 0, ScreenHeight = 0, BitsPerPixel = 0;  // 0: no display
  int32_t DisplayDPI = 0;                                       // 0: no display
  std::string VideoCard;
  std::string Printer;
  // Operating system
  std::string OSName;
  std::string OSBuild;
  std::string OSUpdate;
  std::string OSLanguage;  // English name of the system's language
  int32_t Charset = 0;
  // Network
  std::vector<TNetworkAdapterFacts> Adapters;
};

// The running system's facts; programFile names the file whose file system
// the disk sizes are of. Never fails: what cannot be learnt stays empty.
TSystemFacts GatherSystemFacts(const std::string& programFile);

// The name a report's sender goes by: the user's full name, else the
// log-on name.
std::string SenderDisplayName();

}  // namespace qm::crashreport
