// Text forms of the report's values: sizes, processor, privileges, padded
// addresses and the network items, exception type and message, parameters.
#include <gtest/gtest.h>

#include <stdexcept>

#include "crashreport/report/report_application.h"
#include "crashreport/report/report_exception_texts.h"
#include "crashreport/report/report_values.h"

namespace qm::crashreport {
namespace {

// A value halfway between two whole numbers goes to the even one, so 2.5 gives 2 while 3.5 gives
// 4. An unknown amount gives an empty text, not "0 Mb".
TEST(ReportValues, MemoryInWholeMebibytesHalvesToEven) {
  EXPECT_EQ(MemoryMbText(uint64_t(2.5 * 1048576)), "2 Mb");
  EXPECT_EQ(MemoryMbText(uint64_t(3.5 * 1048576)), "4 Mb");
  EXPECT_EQ(MemoryMbText(uint64_t(1048576) * 8192), "8192 Mb");
  EXPECT_EQ(MemoryMbText(std::nullopt), "");
}

// Zeros at the end are dropped, so 12.50 is written as 12.5 and 100.00 as 100. One byte less than
// 2 GiB rounds up to 2. A size of zero is a known value and is printed, unlike a missing one.
TEST(ReportValues, DiskInGibibytesWithAtMostTwoDecimals) {
  const uint64_t gib = 1073741824;
  EXPECT_EQ(DiskGbText(gib * 100), "100 Gb");
  EXPECT_EQ(DiskGbText(gib * 25 / 2), "12.5 Gb");
  EXPECT_EQ(DiskGbText(gib / 4), "0.25 Gb");
  EXPECT_EQ(DiskGbText(gib / 10), "0.1 Gb");
  EXPECT_EQ(DiskGbText(gib * 2 - 1), "2 Gb");
  EXPECT_EQ(DiskGbText(0), "0 Gb");
  EXPECT_EQ(DiskGbText(std::nullopt), "");
}

// The name counts after its blanks are trimmed, so a name of blanks is the same as none. The
// vendor can then stand alone, but an identifier without a vendor is not enough.
TEST(ReportValues, ProcessorFallsBackToVendorAndIdentifier) {
  struct Case {
    const char *name, *vendor, *identifier, *expected;
  };
  const Case cases[] = {
      {" Xeon ", "GenuineIntel", "Family 6", "Xeon"},
      {"   ", "GenuineIntel", "Family 6", "GenuineIntel - Family 6"},
      {"", "GenuineIntel", "", "GenuineIntel"},
      {"", "", "Family 6", "Unknown processor"},
      {"   ", "", "", "Unknown processor"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProcessorText(c.name, c.vendor, c.identifier), c.expected) << c.name;
}

// Zeros stand for a machine without a display and must not be printed as "0 x 0".
TEST(ReportValues, DisplayModeOnlyWithADisplay) {
  EXPECT_EQ(DisplayModeText(1920, 1080, 24), "1920 x 1080, 24 bit");
  EXPECT_EQ(DisplayModeText(0, 0, 0), "");
}

// "cap_kill" has 8 characters and gets 23 blanks to reach 31. A name of 33 characters is neither
// padded nor cut, so its state is moved to the right.
TEST(ReportValues, PrivilegeNamesPaddedTo31UnlessLonger) {
  const std::string longName(33, 'x');
  EXPECT_EQ(UserPrivilegesText({{"cap_kill", true}, {longName, false}}),
            "cap_kill" + std::string(23, ' ') + " - ON\r\n" + longName + " - OFF\r\n");
  EXPECT_EQ(UserPrivilegesText({}), "");
}

// Each part between the dots is filled with zeros to three digits. An empty part becomes 000, an
// empty text a whole zero address, and a part that is already longer keeps its digits.
TEST(ReportValues, PaddedIPText) {
  EXPECT_EQ(PaddedIPText("192.168.1.5"), "192.168.001.005");
  EXPECT_EQ(PaddedIPText(""), "000.000.000.000");
  EXPECT_EQ(PaddedIPText("1..1234.5"), "001.000.1234.005");
}

// Entry n of each text belongs to adapter n. The second adapter's missing gateway and second
// server are therefore written as zero addresses; leaving them out would shift the order.
TEST(ReportValues, NetworkItemsListAdaptersInOrder) {
  TNetworkAdapterFacts first{"192.168.1.5", "255.255.255.0", "192.168.1.1", true, true, {"8.8.8.8", "8.8.4.4"}};
  TNetworkAdapterFacts second{"10.0.0.7", "255.0.0.0", "", false, true, {"10.0.0.1"}};
  const TNetworkInfoTexts texts = NetworkInfo({first, second});
  EXPECT_EQ(texts.Addresses, "192.168.001.005 - 010.000.000.007");
  EXPECT_EQ(texts.Masks, "255.255.255.000 - 255.000.000.000");
  EXPECT_EQ(texts.Gateways, "192.168.001.001 - 000.000.000.000");
  EXPECT_EQ(texts.FirstDNS, "008.008.008.008 - 010.000.000.001");
  EXPECT_EQ(texts.SecondDNS, "008.008.004.004 - 000.000.000.000");
  // ON and OFF are padded to 15 characters, the length of a padded address, so that they stand
  // under the addresses of their adapters.
  EXPECT_EQ(texts.DHCP, "ON              - OFF" + std::string(12, ' '));
}

// The fifth value says whether the servers are known. When it is false the server in the list is
// not used, not even as the first one. No adapters at all give an empty text.
TEST(ReportValues, AdapterWhoseServersAreUnknownGetsZeroAddresses) {
  TNetworkAdapterFacts adapter{"10.0.0.7", "255.0.0.0", "", false, false, {"10.0.0.1"}};
  const TNetworkInfoTexts texts = NetworkInfo({adapter});
  EXPECT_EQ(texts.FirstDNS, "000.000.000.000");
  EXPECT_EQ(texts.SecondDNS, "000.000.000.000");
  EXPECT_EQ(NetworkInfo({}).Addresses, "");
}

// Each control character becomes one blank, so the length is kept; CR and LF alone pass through in
// this text.
TEST(ReportValues, BlankControlCharsKeepsLineBreaks) {
  EXPECT_EQ(BlankControlChars("a\tb\r\nc\x01"), "a b\r\nc ");
}

// A full stop is added once and not doubled, and an empty message stays empty instead of becoming
// a lone stop.
TEST(ExceptionTexts, MessageGetsAFinalFullStop) {
  struct Case {
    TExceptionFacts facts;
    const char* expected;
  };
  // The thrown object is no exception, so the message stored here must not reach the report.
  TExceptionFacts foreign;
  foreign.IsException = false;
  foreign.Message = "ignored";
  // The exception object can no longer be read, which leads to the same fixed message.
  TExceptionFacts gone;
  gone.IsValidObject = false;
  const Case cases[] = {
      {{true, true, "E", "Disk full", {}}, "Disk full."},
      {{true, true, "E", "Disk full.", {}}, "Disk full."},
      {{true, true, "E", "", {}}, ""},
      {foreign, "Unknown error message."},
      {gone, "Unknown error message."},
  };
  for (const Case& c : cases) EXPECT_EQ(ExceptionMessageText(c.facts), c.expected) << c.facts.Message;
}

// The access details replace the signal's own message. The module is named without its directory,
// the flag chooses between Write and Read, and an empty module name drops the words "in module".
TEST(ExceptionTexts, AccessViolationNamesModuleAccessAndTarget) {
  TExceptionFacts facts;
  facts.Message = "Segmentation fault";
  facts.AccessViolation = TAccessViolationFacts{0x401A2B, true, 0x10, "/opt/qm/libkw.so.2"};
  EXPECT_EQ(ExceptionMessageText(facts),
            "Access violation at address 00401A2B in module 'libkw.so.2'. Write of address 00000010.");
  facts.AccessViolation = TAccessViolationFacts{0x401A2B, false, 0x10, ""};
  EXPECT_EQ(ExceptionMessageText(facts), "Access violation at address 00401A2B. Read of address 00000010.");
}

// An int has a type name but no message to ask for, so the type is reported and the message stays
// unknown. A null exception pointer has neither and gets a fixed type text.
TEST(ExceptionTexts, TypeOfAThrownObject) {
  const TExceptionFacts standard = ExceptionFactsOf(std::make_exception_ptr(std::out_of_range("index 7")));
  EXPECT_EQ(ExceptionClassNameText(standard), "std::out_of_range");
  EXPECT_EQ(ExceptionMessageText(standard), "index 7.");
  const TExceptionFacts number = ExceptionFactsOf(std::make_exception_ptr(42));
  EXPECT_EQ(ExceptionClassNameText(number), "int");
  EXPECT_EQ(ExceptionMessageText(number), "Unknown error message.");
  EXPECT_EQ(ExceptionClassNameText(ExceptionFactsOf(nullptr)), "Unknown exception type");
}

// The argument with a blank is put in quotes, so that it can be told from two arguments.
TEST(ApplicationTexts, ParametersComeFromTheArgumentsNotFromThePathLength) {
  EXPECT_EQ(ApplicationParametersText({"--batch", "my file.txt"}), "--batch \"my file.txt\"");
  EXPECT_EQ(ApplicationParametersText({}), "");
}

TEST(ApplicationTexts, NamesWithDescriptions) {
  TApplicationFacts app;
  app.FileName = "/opt/qm/keywords";
  EXPECT_EQ(ApplicationNameText(app), "keywords");
  app.Description = "Key words";
  EXPECT_EQ(ApplicationNameText(app), "keywords - (Key words)");
  EXPECT_EQ(ExceptionModuleNameText("/lib/libz.so.1", "  "), "libz.so.1");
  EXPECT_EQ(ExceptionModuleNameText("", "x"), "");
  EXPECT_EQ(VersionTextOrEmpty("0.0.0.0"), "");
  EXPECT_EQ(CompilationDateText(0), "");
}

}  // namespace
}  // namespace qm::crashreport
