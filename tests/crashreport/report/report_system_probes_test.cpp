// Readers of the Linux system files on fixed texts, and the live facts of
// this machine (plausible, never machine-specific).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "crashreport/capture/utils_modules.h"
#include "crashreport/report/report_system_probes.h"

namespace qm::crashreport {
namespace {

// Amounts are read as kB and multiplied by 1024. AvailableBytes takes MemAvailable when the text
// has it, so the MemFree of 100 kB is passed over; without it MemFree stands in, and 2 kB gives
// 2048. A value that is not a number leaves the fact empty rather than zero.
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

// The second processor's "Other" must not replace the name already read. "model" and "model name"
// begin alike but are different keys: 85 goes into Identifier, the long text into Name. An empty
// text gives an empty Identifier, without the words Family, Model and Stepping.
TEST(SystemProbes, CpuInfoOfTheFirstProcessor) {
  const TProcessorFacts facts = ParseCpuInfo(
      "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 85\n"
      "model name\t: Intel(R) Xeon(R) CPU\nstepping\t: 7\n\nprocessor\t: 1\nmodel name\t: Other\n");
  EXPECT_EQ(facts.Name, "Intel(R) Xeon(R) CPU");
  EXPECT_EQ(facts.Vendor, "GenuineIntel");
  EXPECT_EQ(facts.Identifier, "Family 6 Model 85 Stepping 7");
  EXPECT_EQ(ParseCpuInfo("").Identifier, "");
}

// PRETTY_NAME wins even when NAME comes first. Without it, NAME and VERSION are joined by a space,
// and double or single quotes around a value are dropped.
TEST(SystemProbes, OsReleaseName) {
  EXPECT_EQ(ParseOsReleaseName("NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
            "Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(ParseOsReleaseName("NAME=Alpine\nVERSION='3.19'\n"), "Alpine 3.19");
  EXPECT_EQ(ParseOsReleaseName(""), "");
}

// A tab separates the keyword from the address as well as a space does. The last line has the
// keyword but no address and must not add an empty server.
TEST(SystemProbes, ResolvConfServersInOrder) {
  EXPECT_EQ(ParseResolvConfServers("# comment\nsearch example.org\nnameserver 10.0.0.1\nnameserver\t8.8.8.8\n"
                                   "nameserver\n"),
            (std::vector<std::string>{"10.0.0.1", "8.8.8.8"}));
}

// Addresses in this table are hexadecimal with the lowest byte first: 0101A8C0 is read from its
// end as C0, A8, 01, 01, which is 192.168.1.1. The second wlan0 row has a destination other than
// zero and so is no default route, and eth1 is dropped because ZZ is no hexadecimal number.
TEST(SystemProbes, DefaultGatewaysOfTheRouteTable) {
  const auto gateways = ParseDefaultGateways(
      "Iface\tDestination\tGateway \tFlags\nwlan0\t00000000\t0101A8C0\t0003\n"
      "wlan0\t0001A8C0\t00000000\t0001\neth1\t00000000\tZZ\t0003\n");
  ASSERT_EQ(gateways.size(), 1u);
  EXPECT_EQ(gateways.at("wlan0"), "192.168.1.1");
}

// CapPrm decides which capabilities are listed and CapEff which of them are enabled. 0x3000 has
// bits 12 and 13 set, cap_net_admin and cap_net_raw; 0x1000 has bit 12 alone, so cap_net_raw is
// listed as off.
TEST(SystemProbes, CapabilitiesAsPrivileges) {
  const auto privileges = ParseCapabilities("Name:\tx\nCapPrm:\t0000000000003000\nCapEff:\t0000000000001000\n");
  ASSERT_EQ(privileges.size(), 2u);
  EXPECT_EQ(privileges[0].Name, "cap_net_admin");
  EXPECT_TRUE(privileges[0].Enabled);
  EXPECT_EQ(privileges[1].Name, "cap_net_raw");
  EXPECT_FALSE(privileges[1].Enabled);
  EXPECT_TRUE(ParseCapabilities("CapPrm:\tnonsense\n").empty());
}

// The territory and the character set do not count. The C locale is taken as English, and a
// language code without a known name is returned as it stands.
TEST(SystemProbes, LanguageOfALocaleName) {
  EXPECT_EQ(LanguageNameOfLocale("de_DE.UTF-8"), "German");
  EXPECT_EQ(LanguageNameOfLocale("C.UTF-8"), "English");
  EXPECT_EQ(LanguageNameOfLocale("tlh_QO"), "tlh");
  EXPECT_EQ(LanguageNameOfLocale(""), "");
}

// The first number is the uptime in seconds: 129600 / 86400 = 1.5 days. The second number is
// ignored, and unreadable text gives 0.
TEST(SystemProbes, UpTimeInDays) {
  EXPECT_DOUBLE_EQ(ParseUpTimeDays("129600.00 5000.1\n"), 1.5);
  EXPECT_EQ(ParseUpTimeDays("garbage"), 0);
}

// A few lines in the form of the PCI ID list: vendors, their devices, a
// subsystem and the class list that ends the file.
constexpr const char* kPciIds =
    "# comment\n"
    "1002  Advanced Micro Devices, Inc. [AMD/ATI]\n"
    "\t73bf  Navi 21 [Radeon RX 6800/6800 XT / 6900 XT]\n"
    "8086  Intel Corporation\n"
    "\t3e92  CoffeeLake-S GT2 [UHD Graphics 630]\n"
    "\t\t1028 0869  Vostro 3470\n"
    "\t9a49  TigerLake-LP GT2 [Iris Xe Graphics]\n"
    "C 03  Display controller\n";

// Device 9a49 stands after a subsystem line with two tabs, so the search has to pass that line and
// still be inside vendor 8086.
TEST(SystemProbes, PciDeviceNames) {
  EXPECT_EQ(PciDeviceName(kPciIds, 0x8086, 0x9a49), "Intel Corporation TigerLake-LP GT2 [Iris Xe Graphics]");
  EXPECT_EQ(PciDeviceName(kPciIds, 0x1002, 0x73bf),
            "Advanced Micro Devices, Inc. [AMD/ATI] Navi 21 [Radeon RX 6800/6800 XT / 6900 XT]");
  // A device the list lacks keeps its vendor's name; an unknown vendor none.
  EXPECT_EQ(PciDeviceName(kPciIds, 0x8086, 0x1234), "Intel Corporation");
  EXPECT_EQ(PciDeviceName(kPciIds, 0x10de, 0x1234), "");
}

// A small sysfs tree of one display adapter, its connector beside it.
class VideoCardProbe : public ::testing::Test {
protected:
  // A run that was broken off may have left the tree behind, and creating a link that already
  // exists would throw, so the old tree goes first. The device directory must exist before the
  // driver link and the two number files can be put into it.
  void SetUp() override {
    fRoot = std::filesystem::path(::testing::TempDir()) / "video-card-sysfs";
    std::filesystem::remove_all(fRoot);
    const auto device = fRoot / "devices" / "pci0000:00" / "0000:03:00.0";
    std::filesystem::create_directories(device);
    std::filesystem::create_directories(fRoot / "bus" / "pci" / "drivers" / "amdgpu");
    std::filesystem::create_directories(fRoot / "class" / "drm" / "card0");
    // The connector's name also begins with card0, but it has no device link and must not be taken
    // for an adapter.
    std::filesystem::create_directories(fRoot / "class" / "drm" / "card0-DP-1");
    // As in the real sysfs, the card reaches its PCI directory through a link, and that directory
    // reaches its driver through another. The driver's name, amdgpu, is the last part of the
    // link's target.
    std::filesystem::create_directory_symlink(device, fRoot / "class" / "drm" / "card0" / "device");
    std::filesystem::create_directory_symlink(fRoot / "bus" / "pci" / "drivers" / "amdgpu", device / "driver");
    Write(device / "vendor", "0x1002\n");
    Write(device / "device", "0x73bf\n");
  }
  void TearDown() override { std::filesystem::remove_all(fRoot); }
  // Parent directories are made on the way, so a test can add a file such as module/amdgpu/version
  // without preparing its path.
  static void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  std::filesystem::path fRoot;
};

// The memory file holds bytes: 17163091968 / 1048576 = 16368 MB. The driver's version comes from
// the module directory named after the driver.
TEST_F(VideoCardProbe, NamesTheAdapterItsDriverAndItsMemory) {
  Write(fRoot / "devices" / "pci0000:00" / "0000:03:00.0" / "mem_info_vram_total", "17163091968\n");
  Write(fRoot / "module" / "amdgpu" / "version", "6.1.0\n");
  const TVideoCardFacts card = ProbeVideoCard(fRoot.string(), kPciIds);
  EXPECT_EQ(VideoCardText(card),
            "Advanced Micro Devices, Inc. [AMD/ATI] Navi 21 [Radeon RX 6800/6800 XT / 6900 XT] "
            "(driver amdgpu 6.1.0 - RAM 16368 MB)");
}

// With an empty list the two IDs are printed in hexadecimal. SetUp writes neither a memory file
// nor a driver version, so both parts are left out of the brackets.
TEST_F(VideoCardProbe, WithoutTheIdListOrMemoryTheNumbersAndDriverStand) {
  EXPECT_EQ(VideoCardText(ProbeVideoCard(fRoot.string(), "")), "PCI 1002:73bf (driver amdgpu)");
}

TEST_F(VideoCardProbe, NoAdapterGivesNothing) {
  // The PCI device directory stays, which shows that a card is found through the class directory
  // and not by searching the devices.
  std::filesystem::remove_all(fRoot / "class");
  EXPECT_EQ(VideoCardText(ProbeVideoCard(fRoot.string(), kPciIds)), "");
}

// The first four fields are the sources in falling order of precedence. The two names may be
// nullptr or empty, and both mean that the next source is asked.
struct TDefaultPrinterCase {
  const char* lpdest;
  const char* printer;
  const char* userOptions;
  const char* systemOptions;
  const char* expected;
};

// In the third case the empty name is passed over, the Dest line is no default, and "home/draft"
// keeps its instance but loses its options. The fourth case allows blanks before Default, and the
// last shows that a Dest line alone chooses no printer.
TEST(SystemProbes, DefaultPrinterAsThePrintingClientsChooseIt) {
  const TDefaultPrinterCase cases[] = {
      {"office", "hall", "Default home\n", "Default lab\n", "office"},
      {nullptr, "hall", "Default home\n", "", "hall"},
      {"", nullptr, "Dest other sides=two-sided\nDefault home/draft media=A4\n", "Default lab\n", "home/draft"},
      {nullptr, nullptr, "", "  Default lab\n", "lab"},
      {nullptr, nullptr, "Dest home\n", "", ""},
  };
  // A null name is shown as "-" in a failure message, which tells it from an empty one.
  for (const TDefaultPrinterCase& c : cases)
    EXPECT_EQ(DefaultPrinterName(c.lpdest, c.printer, c.userOptions, c.systemOptions), c.expected)
        << (c.lpdest ? c.lpdest : "-") << " " << (c.printer ? c.printer : "-");
}

// NickName is preferred to ModelName although it comes later in the text. Blanks inside the
// version are removed, so "1.2 beta" becomes "1.2beta"; without a FileVersion the brackets remain
// with nothing after the word driver.
TEST(SystemProbes, PrinterTextNamesTheDriverOfThePpd) {
  EXPECT_EQ(PrinterText("office", "*PPD-Adobe: \"4.3\"\n*FileVersion: \"1.2 beta\"\n*ModelName: \"Laser 9\"\n"
                                  "*NickName: \"Laser 9 Foomatic\"\n"),
            "Laser 9 Foomatic (driver 1.2beta)");
  EXPECT_EQ(PrinterText("office", "*ModelName: \"Laser 9\"\n"), "Laser 9 (driver )");
  // The printing system keeps the PPD from the user: the name stands.
  EXPECT_EQ(PrinterText("office", ""), "office");
}

// ASSERT is used where a later line reads the optional's value: it ends the test before an empty
// optional is dereferenced. The other checks may fail one by one without hiding the rest.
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
