// Fixed facts and exception state for report-text tests, and the report's
// line ends.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "crashreport/report/report_header.h"

namespace qm::crashreport::testing {

// Dates are written with the local zone; the tests fix it.
inline void UseUTCZone() {
  // The 1 overwrites a zone already set in the environment. tzset makes the C library take the new
  // value over; the change holds for the whole process.
  setenv("TZ", "UTC", 1);
  tzset();
}

// The lines of a report text, each followed by CR LF.
inline std::string Lines(const std::vector<std::string>& lines) {
  // The last line gets its line end too, and an empty string in the list stands for a blank line.
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The two adapters differ on purpose: the second has one DNS server and leaves its gateway and
// DHCPEnabled at their defaults, so the gaps in the network items are covered too.
inline TSystemFacts FixedSystemFacts() {
  TSystemFacts facts;
  facts.UserID = "ann";
  facts.OwnerName = "Ann Smith";
  facts.Privileges = {{"cap_net_raw", true}, {"cap_sys_nice", false}};
  facts.ComputerName = "qmhost";
  // This is 8192 MiB, and the total disk size below is exactly 100 GiB.
  facts.TotalMemoryBytes = 8589934592;
  facts.FreeMemoryBytes = 2621440;  // 2.5 MiB
  facts.TotalDiskBytes = 107374182400;
  facts.FreeDiskBytes = 13421772800;  // 12.5 GiB
  facts.SystemUpTimeDays = 1.5;
  facts.ProcessorName = "Intel(R) Xeon(R)";
  facts.OSName = "Debian GNU/Linux 12 (bookworm)";
  facts.OSBuild = "6.1.0-18-amd64";
  facts.OSUpdate = " #1 SMP ";
  facts.OSLanguage = "English";
  facts.Charset = 0;
  TNetworkAdapterFacts first;
  first.IPAddress = "192.168.1.5";
  first.Mask = "255.255.255.0";
  first.Gateway = "192.168.1.1";
  first.DHCPEnabled = true;
  first.DNSServers = {"8.8.8.8", "8.8.4.4"};
  TNetworkAdapterFacts second;
  second.IPAddress = "10.0.0.7";
  second.Mask = "255.0.0.0";
  second.DNSServers = {"10.0.0.1"};
  facts.Adapters = {first, second};
  return facts;
}

inline TReportHeaderInput FixedHeaderInput() {
  TReportHeaderInput input;
  input.StartTime = 46000.5;  // Tue, 9 Dec 2025 12:00:00
  // One hour after the start, as times count in days. The 1.0 matters: 1 / 24 in integers would be
  // 0.
  input.ExceptionTime = 46000.5 + 1.0 / 24;
  input.ExceptionAddress = 0x401A2B;
  input.ExceptionID = "1A2B";
  input.Exception.ClassName = "std::runtime_error";
  input.Exception.Message = "Disk full";
  input.Application.FileName = "/opt/qm/keywords";
  input.Application.Version = "1.2.3.4";
  // The second argument contains a blank, so it has to be quoted when the parameters are written
  // as one text.
  input.Application.Arguments = {"--batch", "my file.txt"};
  input.Application.ExceptionModuleFile = "/opt/qm/libkw.so.2";
  input.Application.ExceptionModuleDescription = "Key words";
  input.Application.ExceptionModuleVersion = "2.0.0.0";
  input.UserEmail = "ann@example.org";
  input.ForegroundWindowClass = "TMainForm";
  // The tab puts a control character into the window's text.
  input.ForegroundWindowText = "Key\twords";
  input.ActiveControlClass = "TEdit";
  input.ActiveControlText = "abc";
  return input;
}

}  // namespace qm::crashreport::testing
