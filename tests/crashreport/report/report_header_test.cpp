// The report's header sections: the whole text for fixed facts, the gaps
// hidden items leave, the active controls of a program without windows, and
// the step markers.
#include <gtest/gtest.h>

#include "crashreport/report/report_header.h"
#include "crashreport/report/report_window_facts.h"
#include "facts_test_window_system.h"
#include "report_test_facts.h"

namespace qm::crashreport {
namespace {

using testing::Lines;

// Builds the header text from fixed facts and compares it whole or by item prefixes. The fixture
// holds the three inputs of the builder, and a test changes one of them, an option, a caption or a
// fact, before calling Build, which reads them afresh each time. GoogleTest makes a new fixture
// for each test, so such changes do not carry over. The last two tests go without the fixture:
// they install or remove a window system and look at the facts gathered from it.
class ReportHeader : public ::testing::Test {
protected:
  // The expected dates end in +0000, so the text must not depend on the machine's time zone.
  void SetUp() override { testing::UseUTCZone(); }

  std::string Build() const { return BuildReportHeaderSections(fInput, fFacts, fOptions); }
  // Removes one option from those currently shown, so repeated calls add up until the options are
  // set anew.
  void Hide(TShowOption option) {
    TShowOptions shown = fOptions.ShowOptions();
    shown.Exclude(option);
    fOptions.SetShowOptions(shown);
  }

  TReportHeaderInput fInput = testing::FixedHeaderInput();
  TSystemFacts fFacts = testing::FixedSystemFacts();
  TCrashModuleOptions fOptions{""};
};

TEST_F(ReportHeader, WholeTextForFixedFacts) {
  // Number and caption are padded together to the widest in their section, which is why "2.10
  // Note" has one space fewer than "2.9 Note" would need. A second privilege is aligned under the
  // first value, and the rules under the section titles differ in length, so each count is written
  // out.
  const std::string expected = Lines({
      "CrashLog 6.1.03",
      "",
      "Application:",
      std::string(54, '-'),
      "  1.1 Start Date      : Tue, 9 Dec 2025 12:00:00 +0000",
      "  1.2 Name/Description: keywords",
      "  1.3 Version Number  : 1.2.3.4",
      "  1.4 Parameters      : --batch \"my file.txt\"",
      "  1.5 Compilation Date: ",
      "  1.6 Up Time         : 1 hour, 0 second",
      "",
      "Exception:",
      std::string(52, '-'),
      "  2.1 Date          : Tue, 9 Dec 2025 13:00:00 +0000",
      "  2.2 Address       : 00401A2B",
      "  2.3 Module Name   : libkw.so.2 - (Key words)",
      "  2.4 Module Version: 2.0.0.0",
      "  2.5 Type          : std::runtime_error",
      "  2.6 Message       : Disk full.",
      "  2.7 ID            : 1A2B",
      "  2.8 Count         : 1",
      "  2.9 Status        : New",
      "  2.10 Note         : ",
      "",
      "User:",
      std::string(55, '-'),
      "  3.1 ID        : ann",
      "  3.2 Name      : Ann Smith",
      "  3.3 Email     : ann@example.org",
      "  3.4 Company   : ",
      "  3.5 Privileges: cap_net_raw                     - ON",
      "                  cap_sys_nice                    - OFF",
      "",
      "Active Controls:",
      std::string(30, '-'),
      "  4.1 Form Class   : TMainForm",
      "  4.2 Form Text    : Key words",
      "  4.3 Control Class: TEdit",
      "  4.4 Control Text : abc",
      "",
      "Computer:",
      std::string(47, '-'),
      "  5.1 Name          : qmhost",
      "  5.2 Total Memory  : 8192 Mb",
      "  5.3 Free Memory   : 2 Mb",
      "  5.4 Total Disk    : 100 Gb",
      "  5.5 Free Disk     : 12.5 Gb",
      "  5.6 System Up Time: 1 day, 12 hours, 0 second",
      "  5.7 Processor     : Intel(R) Xeon(R)",
      "  5.8 Display Mode  : ",
      "  5.9 Display DPI   : ",
      "  5.10 Video Card   : ",
      "  5.11 Printer      : ",
      "",
      "Operating System:",
      std::string(46, '-'),
      "  6.1 Type    : Debian GNU/Linux 12 (bookworm)",
      "  6.2 Build # : 6.1.0-18-amd64",
      "  6.3 Update  : #1 SMP",
      "  6.4 Language: English",
      "  6.5 Charset : 0",
      "",
      "Network:",
      std::string(51, '-'),
      "  7.1 IP Address: 192.168.001.005 - 010.000.000.007",
      "  7.2 Submask   : 255.255.255.000 - 255.000.000.000",
      "  7.3 Gateway   : 192.168.001.001 - 000.000.000.000",
      "  7.4 DNS 1     : 008.008.008.008 - 010.000.000.001",
      "  7.5 DNS 2     : 008.008.004.004 - 000.000.000.000",
      "  7.6 DHCP      : ON              - OFF            ",
  });
  EXPECT_EQ(Build(), expected);
}

TEST_F(ReportHeader, HiddenItemsKeepTheirNumbers) {
  struct Case {
    TShowOption hidden;
    // The prefixes keep their leading spaces, and the hidden one its trailing space, so that a
    // number inside a value or a longer item number does not match.
    const char *before, *gone, *after;  // item prefixes
  };
  // Privileges is the last item of its section, so what follows it is the next section's title.
  // The other cases expect the next item to keep its own number: with 5.10 hidden, the printer is
  // still 5.11.
  const Case cases[] = {
      {TShowOption::soAppStartDate, "Application:", "  1.1 ", "  1.2 Name/Description"},
      {TShowOption::soExcID, "  2.6 Message", "  2.7 ", "  2.8 Count"},
      {TShowOption::soUserPrivileges, "  3.4 Company", "  3.5 ", "Active Controls:"},
      {TShowOption::soUserCompany, "  3.3 Email", "  3.4 ", "  3.5 Privileges"},
      {TShowOption::soCmpVideoCard, "  5.9 Display DPI", "  5.10 ", "  5.11 Printer"},
      {TShowOption::soNetDNS1, "  7.3 Gateway", "  7.4 ", "  7.5 DNS 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gone);
    // The options live through the whole loop, so everything is shown again first; otherwise the
    // items hidden by earlier cases would stay away.
    fOptions.SetShowOptions(TShowOptions::FromBits(~uint64_t{0}));
    Hide(c.hidden);
    const std::string text = Build();
    const std::size_t before = text.find(c.before), after = text.find(c.after);
    // Both neighbours must be present before their positions are compared, since npos is the
    // largest value and could pass the order check.
    ASSERT_NE(before, std::string::npos);
    ASSERT_NE(after, std::string::npos);
    EXPECT_LT(before, after);
    EXPECT_EQ(text.find(c.gone), std::string::npos);
  }
}

TEST_F(ReportHeader, ProgramWithoutWindowsHasNoActiveControlsSection) {
  fInput.GUIApplication = false;
  const std::string text = Build();
  EXPECT_EQ(text.find("Active Controls"), std::string::npos);
  // The sections on either side remain, so the missing one is not the result of a text cut short.
  EXPECT_NE(text.find("User:"), std::string::npos);
  EXPECT_NE(text.find("Computer:"), std::string::npos);
}

TEST_F(ReportHeader, CustomizedCaptionsAreUsed) {
  fOptions.SetCustomizedTexts(TMessageType::mtLog_NetHeader, "Netz");
  // The builder adds the colon and the CRLF line ends; the custom text is the bare caption.
  EXPECT_NE(Build().find("\r\nNetz:\r\n"), std::string::npos);
}

TEST_F(ReportHeader, StepMarkersAfterTheNetworkAndAtTheEnd) {
  std::vector<int32_t> steps;
  // The callback refers to a local vector while fInput belongs to the fixture, so Build must not
  // run after this body ends.
  fInput.SetHandlerStep = [&steps](int32_t step) { steps.push_back(step); };
  Build();
  // Comparing the whole vector checks the order and that no further step is reported.
  EXPECT_EQ(steps, (std::vector<int32_t>{702200, 702233}));
}

TEST_F(ReportHeader, NilAddressGivesAnEmptyAddressItem) {
  fInput.ExceptionAddress = 0;
  // The item keeps its number and caption; a zero address is not printed as 00000000.
  EXPECT_NE(Build().find("  2.2 Address       : \r\n"), std::string::npos);
}

TEST(WindowFacts, ForegroundWindowOfTheInstalledLayer) {
  auto windows = std::make_shared<testing::TFakeWindowSystem>();
  // The key 7 is the window's handle, which the foreground field then names.
  windows->windows[7] = testing::TFakeWindow(1, true, false, {}, 0, "TMainForm");
  windows->windows[7].text = "Key words";
  windows->foreground = 7;
  InstallWindowSystem(windows);
  TReportHeaderInput input;
  GatherWindowFacts(input);
  // The installed layer outlasts the test unless removed, and later tests would then see the fake
  // windows.
  InstallWindowSystem(nullptr);
  EXPECT_TRUE(input.GUIApplication);
  EXPECT_EQ(input.ForegroundWindowClass, "TMainForm");
  EXPECT_EQ(input.ForegroundWindowText, "Key words");
}

TEST(WindowFacts, WithoutAWindowLayerTheProgramIsAConsoleProgram) {
  // Clears the layer itself and so does not depend on which test ran before.
  InstallWindowSystem(nullptr);
  TReportHeaderInput input;
  GatherWindowFacts(input);
  EXPECT_FALSE(input.GUIApplication);
  EXPECT_EQ(input.ForegroundWindowClass, "");
}

}  // namespace
}  // namespace qm::crashreport
