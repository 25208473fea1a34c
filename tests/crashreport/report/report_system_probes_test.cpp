// Readers of the Linux system files on fixed texts, and the live facts of
// this machine (plausible, never machine-specific).
#include <gtest/gtest.h>

#include "crashreport/capture/utils_modules.h"
#include "crashreport/report/report_system_probes.h"

namespace qm::crashreport {
namespace {

TEST(SystemProbes, MemInfo) {
  const TMemoryFacts facts =
      ParseMemInfo("MemTotal:       16303380 kB\nMemFree:  100 kB\nMemAvailable:    9651232 kB\n");
  EXPECT_EQ(facts.TotalBytes, uint64_t(16303380) * 1024);
  EXPECT_EQ(facts.AvailableBytes, uint64_t(9651232) * 1024);
  EXPECT_EQ(ParseMemInfo("MemTotal: 4 kB\nMemFree: 2 kB\n").AvailableBytes, uint64_t(2048));
  const TMemoryFacts broken = ParseMemInfo("MemTotal: lots\n");
  EXPECT_FALSE(broken.TotalBytes);
  EXPECT_FALSE(broken.AvailableBytes);
}

TEST(SystemProbes, CpuInfoOfTheFirstProcessor) {
  const TProcessorFacts facts = ParseCpuInfo(
      "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 85\n"
      "model name\t: Intel(R) Xeon(R) CPU\nstepping\t: 7\n\nprocessor\t: 1\nmodel name\t: Other\n");
  EXPECT_EQ(facts.Name, "Intel(R) Xeon(R) CPU");
  EXPECT_EQ(facts.Vendor, "GenuineIntel");
  EXPECT_EQ(facts.Identifier, "Family 6 Model 85 Stepping 7");
  EXPECT_EQ(ParseCpuInfo("").Identifier, "");
}

TEST(SystemProbes, OsReleaseName) {
  EXPECT_EQ(ParseOsReleaseName("NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
            "Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(ParseOsReleaseName("NAME=Alpine\nVERSION='3.19'\n"), "Alpine 3.19");
  EXPECT_EQ(ParseOsReleaseName(""), "");
}

TEST(SystemProbes, ResolvConfServersInOrder) {
  EXPECT_EQ(ParseResolvConfServers("# comment\nsearch example.org\nnameserver 10.0.0.1\nnameserver\t8.8.8.8\n"
                                   "nameserver\n"),
            (std::vector<std::string>{"10.0.0.1", "8.8.8.8"}));
}

TEST(SystemProbes, DefaultGatewaysOfTheRouteTable) {
  const auto gateways = ParseDefaultGateways(
      "Iface\tDestination\tGateway \tFlags\nwlan0\t00000000\t0101A8C0\t0003\n"
      "wlan0\t0001A8C0\t00000000\t0001\neth1\t00000000\tZZ\t0003\n");
  ASSERT_EQ(gateways.size(), 1u);
  EXPECT_EQ(gateways.at("wlan0"), "192.168.1.1");
}

TEST(SystemProbes, CapabilitiesAsPrivileges) {
  const auto privileges = ParseCapabilities("Name:\tx\nCapPrm:\t0000000000003000\nCapEff:\t0000000000001000\n");
  ASSERT_EQ(privileges.size(), 2u);
  EXPECT_EQ(privileges[0].Name, "cap_net_admin");
  EXPECT_TRUE(privileges[0].Enabled);
  EXPECT_EQ(privileges[1].Name, "cap_net_raw");
  EXPECT_FALSE(privileges[1].Enabled);
  EXPECT_TRUE(ParseCapabilities("CapPrm:\tnonsense\n").empty());
}

TEST(SystemProbes, LanguageOfALocaleName) {
  EXPECT_EQ(LanguageNameOfLocale("de_DE.UTF-8"), "German");
  EXPECT_EQ(LanguageNameOfLocale("C.UTF-8"), "English");
  EXPECT_EQ(LanguageNameOfLocale("tlh_QO"), "tlh");
  EXPECT_EQ(LanguageNameOfLocale(""), "");
}

TEST(SystemProbes, UpTimeInDays) {
  EXPECT_DOUBLE_EQ(ParseUpTimeDays("129600.00 5000.1\n"), 1.5);
  EXPECT_EQ(ParseUpTimeDays("garbage"), 0);
}

TEST(SystemProbes, LiveFactsArePlausible) {
  const TSystemFacts facts = GatherSystemFacts(ApplicationFileName());
  EXPECT_FALSE(facts.ComputerName.empty());
  ASSERT_TRUE(facts.TotalMemoryBytes.has_value());
  ASSERT_TRUE(facts.FreeMemoryBytes.has_value());
  EXPECT_GT(*facts.TotalMemoryBytes, 0u);
  EXPECT_LE(*facts.FreeMemoryBytes, *facts.TotalMemoryBytes);
  ASSERT_TRUE(facts.TotalDiskBytes.has_value());
  EXPECT_GT(*facts.TotalDiskBytes, 0u);
  EXPECT_GT(facts.SystemUpTimeDays, 0);
  EXPECT_FALSE(facts.OSName.empty());
  EXPECT_FALSE(facts.OSBuild.empty());
  for (const TNetworkAdapterFacts& adapter : facts.Adapters) EXPECT_FALSE(adapter.IPAddress.empty());
}

}  // namespace
}  // namespace qm::crashreport
