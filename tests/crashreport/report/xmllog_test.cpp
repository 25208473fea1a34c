// The XML form of the log: the golden document of a full report, escaping
// that keeps the document well-formed, thread nesting and captions, the
// older report layouts, scrambled names, and damaged reports.
#include "crashreport/report/xmllog_convert.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <vector>

#include "crashreport/capture/cipher_tea.h"
#include "crashreport/report/base64.h"
#include "crashreport/report/logfile_log.h"
#include "crashreport/report/report_cpu.h"
#include "crashreport/report/xmllog_item.h"
#include "crashreport/report/xmllog_sections.h"
#include "tests/crashreport/report/logfile_test_support.h"
#include "tests/crashreport/report/report_test_facts.h"
#include "tests/crashreport/report/xmllog_fixture.h"

namespace qm::crashreport {
namespace {

using logtesting::FullReport;
using logtesting::ReadBytes;
using testing::Lines;

// Appends the reports in the order given to one log that has no file name, then returns the XML of
// the whole log. The password is set first, so it is in place both when the reports are added and
// when XML() converts them.
std::string DocumentOf(std::initializer_list<std::string> reports, const std::string& password = "") {
  TLogFile log("", false);
  log.SetPassword(password);
  for (const std::string& report : reports) log.Append(report, -1);
  return log.XML();
}

// The root keeps separate opening and closing tags when it has no children, unlike inner elements
// such as Processes, which shrink to a single self-closing tag.
TEST(XMLLog, AnEmptyLogIsAnEmptyDocument) { EXPECT_EQ(DocumentOf({}), "<Doc>\r\n</Doc>\r\n"); }

// Checked by hand against the report's layout.
TEST(XMLLog, WritesTheGoldenDocument) {
  // The expected text fixes attribute order, indentation and which empty attributes are kept. The
  // calling thread 14 is nested inside thread 13, after that thread's own lines, and an assembler
  // line that is only a comment still gets empty Address and Command attributes.
  const std::string expected = Lines({
      "<Doc>",
      "  <Log Version=\"6.1.03\">",
      "    <General>",
      "      <Group ID=\"1\" Label=\"Application\">",
      "        <Line ID=\"1.1\" Label=\"Start Date\" Value=\"Sat, 12 Dec 2026\"/>",
      "        <Line ID=\"1.3\" Label=\"Version\" Value=\"9.0.1\"/>",
      "      </Group>",
      "      <Group ID=\"2\" Label=\"Exception\">",
      "        <Line ID=\"2.2\" Label=\"Message\" Value=\"Line one&#013;&#010;&#013;&#010;key: value\"/>",
      "        <Line ID=\"2.7\" Label=\"ID\" Value=\"A1B2\"/>",
      "        <Line ID=\"2.10\" Label=\"\" Value=\"&#060;&#038;&#233;&#062;\"/>",
      "        <Line ID=\"2.11\" Label=\"Empty\" Value=\"\"/>",
      "      </Group>",
      "    </General>",
      "    <CallStack>",
      "      <ExceptionThread ID=\"12\" Priority=\"Normal\" Class=\"TWorker\" MainThread=\"True\">",
      "        <Line Address=\"0045A1B3\" Module=\"keywords\" Unit=\"Main.pas\" Class=\"TForm1\" "
      "Procedure=\"Button1Click\" Number=\"31\" Offset=\"2\"/>",
      "      </ExceptionThread>",
      "      <RunningThread ID=\"13\" Priority=\"0\" Class=\"\" MainThread=\"False\">",
      "        <Line Address=\"00401000\" Module=\"keywords\" Unit=\"System\" Class=\"\" Procedure=\"_Halt0\" "
      "Number=\"\" Offset=\"\"/>",
      "        <CallingThread ID=\"14\" Priority=\"1\" Class=\"TPool\" MainThread=\"False\">",
      "          <Line Address=\"00402000\" Module=\"libc.so\" Unit=\"\" Class=\"\" Procedure=\"start\" "
      "Number=\"7\" Offset=\"\"/>",
      "        </CallingThread>",
      "      </RunningThread>",
      "    </CallStack>",
      "    <Modules>",
      "      <Module Handle=\"00400000\" Name=\"keywords\" Description=\"Key words\" Version=\"9.0.1\" "
      "Size=\"12345\" Modified=\"2026-12-12 10:00:00\" Path=\"/opt/qm\"/>",
      "    </Modules>",
      "    <Processes>",
      "      <Process ID=\"100\" Name=\"keywords\" Description=\"Key words\" Version=\"9.0.1\" Memory=\"2048\" "
      "Priority=\"Normal\" Threads=\"3\" Path=\"/opt/qm\"/>",
      "    </Processes>",
      "    <Assembler>",
      "      <Line Address=\"\" Command=\"\" Comment=\" Main.pas line 31\"/>",
      "      <Line Address=\"0045A1B0\" Command=\"mov eax, [ebp-4] \" Comment=\" local\"/>",
      "      <Line Address=\"0045A1B3\" Command=\"call 00401000\" Comment=\"\"/>",
      "    </Assembler>",
      "    <CPU>",
      "      <Registers EAX=\"00000001\" ECX=\"00000003\" EDX=\"00000004\" EDI=\"0012FF88\" ESI=\"00000000\" "
      "ESP=\"0012FF00\" EIP=\"0045A1B3\"/>",
      "      <Stack>",
      "        <Line Address=\"0012FF00\" Value=\"00000001\"/>",
      "        <Line Address=\"0012FF04\" Value=\"0045A1B8\"/>",
      "      </Stack>",
      "      <MemoryDump>",
      "        <Line Address=\"0045A1B3\" Bytes=\"8B 45 FC E8 00 00 00 00 41 42 43 44 45 46 47 48\" "
      "Chars=\".E......ABCDEFGH\"/>",
      "        <Line Address=\"0045A1C3\" Bytes=\"00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\" "
      "Chars=\"................\"/>",
      "      </MemoryDump>",
      "    </CPU>",
      "  </Log>",
      "</Doc>",
  });
  // The whole document is compared as one string, so a change of a single space or line ending in
  // the writer fails here.
  EXPECT_EQ(DocumentOf({FullReport()}), expected);
}

// One input for XMLEscape and its expected output. Both are C strings, so a case cannot contain a
// NUL byte.
struct TEscapeCase {
  const char* text;
  const char* escaped;
};

class XMLEscaping : public ::testing::TestWithParam<TEscapeCase> {};

TEST_P(XMLEscaping, WritesReferencesXMLCanRead) { EXPECT_EQ(XMLEscape(GetParam().text), GetParam().escaped); }

// Valid UTF-8 becomes one decimal reference to its code point: E2 82 AC is 0x20AC, written as
// 8364. Bytes that do not decode fall back to one reference per byte, so a lone E9 gives 233.
// Small numbers are padded to three digits, as in 009. Control characters other than tab, CR and
// LF, and the noncharacter FFFF, turn into a question mark because XML 1.0 forbids them even as
// references.
INSTANTIATE_TEST_SUITE_P(
    Characters, XMLEscaping,
    ::testing::Values(TEscapeCase{"a<b&c", "a&#060;b&#038;c"}, TEscapeCase{"\"'>", "&#034;&#039;&#062;"},
                      TEscapeCase{"caf\xC3\xA9", "caf&#233;"}, TEscapeCase{"\xE2\x82\xAC", "&#8364;"},
                      TEscapeCase{"\xF0\x9F\x98\x80", "&#128512;"},
                      TEscapeCase{"caf\xE9", "caf&#233;"},          // a lone 8-bit byte
                      TEscapeCase{"\xC3", "&#195;"},                // a cut sequence
                      TEscapeCase{"\xED\xA0\x80", "&#237;&#160;&#128;"},  // a surrogate
                      TEscapeCase{"\xEF\xBF\xBF", "?"},             // not a character
                      TEscapeCase{"a\tb\r\n", "a&#009;b&#013;&#010;"}, TEscapeCase{"\x01\x1F", "??"},
                      TEscapeCase{"\x7F", "&#127;"}, TEscapeCase{"", ""}));

// The value follows the start tag directly and is escaped like an attribute. The line break comes
// after it, then the children indented by two spaces, then the closing tag.
TEST(XMLLog, AnElementWithAValueWritesItAsText) {
  TXMLItem root("Root");
  root.SetValue("a<b");
  // AddItem hands back the new child, so AddField puts X on Child and not on Root.
  root.AddItem("Child").AddField("X", "1");
  EXPECT_EQ(root.XMLText(), "<Root>a&#060;b\r\n  <Child X=\"1\"/>\r\n</Root>\r\n");
  EXPECT_EQ(root.GetItem(0).Parent(), &root);
}

// A caption written without the thread's class still gives its main-thread
// mark as such, not as the class.
TEST(XMLLog, ThreadCaptionsWithoutAClassKeepTheMainThreadMark) {
  std::string report = FullReport();
  // This must match the caption in FullReport character for character. If it did not, find would
  // return npos and replace would throw std::out_of_range.
  const std::string caption = "*Exception Thread: ID=12; Priority=Normal; Class=TWorker; [Main]";
  report.replace(report.find(caption), caption.size(), "*Exception Thread: ID=12; Priority=Normal; [Main]");
  const std::string xml = CallStackToXML(report, "");
  // The Class attribute is missing altogether here. A caption that has an empty class gives
  // Class="" instead, as threads 12 to 14 of the golden document show for the full form.
  EXPECT_NE(xml.find("<ExceptionThread ID=\"12\" Priority=\"Normal\" MainThread=\"True\">"), std::string::npos)
      << xml;
}

TEST(XMLLog, AnOldReportHasNoProcessesOrAssemblerButHowToReproduce) {
  // This layout has no thread caption above the call stack, no Modified column among the modules,
  // no processes or assembler sections, and a steps section at the end. The converter has to find
  // its columns without relying on the newer layout.
  const std::string report =
      "CrashLog 4.2.1\r\n\r\n"
      "Application:\r\n------\r\n  1.1 Version: 4\r\n\r\n"
      "Call Stack Information:\r\n----------\r\n|Address |Module|Unit|Class|Procedure|Line|\r\n----------\r\n"
      "|00401000|app   |Main|     |Run      |9   |\r\n----------\r\n\r\n"
      "Modules Information:\r\n----------\r\n|Handle|Name|Description|Version|Size|Path|\r\n----------\r\n"
      "|00400000|app|App|4.2|100|/opt|\r\n----------\r\n\r\n"
      "Registers:\r\n----------\r\nEAX: 00000001   EDI: 00000002\r\nEBX: ????       ESI: 00000003\r\n"
      "ECX: 00000004   ESP: 00000005\r\nEDX: 00000006   EIP: 00000007\r\n\r\n"
      "Stack:               Memory Dump:\r\n------------------   ----------\r\n\r\n"
      "Steps to reproduce:\r\n----------\r\nClick the button.\r\nThen wait.\r\n\r\n\r\n";
  // The password is empty because no name in this report is scrambled.
  const std::string xml = ReportToXML(report, "");
  // Without a caption there is nothing to fill the attributes from, so the thread element is
  // written bare.
  EXPECT_NE(xml.find("<ExceptionThread>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("Unit=\"Main\" Class=\"\" Procedure=\"Run\" Number=\"9\""), std::string::npos);
  // The Modified attribute is left out, not written empty, because the old table has no such
  // column.
  EXPECT_NE(xml.find("<Module Handle=\"00400000\" Name=\"app\" Description=\"App\" Version=\"4.2\" Size=\"100\" "
                     "Path=\"/opt\"/>"),
            std::string::npos);
  // Sections that the old layout lacks still appear as empty elements, so the document keeps the
  // same outline for old and new reports.
  EXPECT_NE(xml.find("  <Processes/>"), std::string::npos);
  EXPECT_NE(xml.find("  <Assembler/>"), std::string::npos);
  // The registers stand in two columns in the report but are written left column first: EAX, ECX,
  // EDX, then EDI, ESI, ESP, EIP. EBX, whose value is only question marks in the report, is not in
  // the expected element.
  EXPECT_NE(xml.find("<Registers EAX=\"00000001\" ECX=\"00000004\" EDX=\"00000006\" EDI=\"00000002\" "
                     "ESI=\"00000003\" ESP=\"00000005\" EIP=\"00000007\"/>"),
            std::string::npos);
  // The break between the two steps survives as a CR LF pair of references, while the blank lines
  // that end the section are not part of the text.
  EXPECT_NE(xml.find("<HoToReproduce Text=\"Click the button.&#013;&#010;Then wait\"/>"), std::string::npos);
}

// Compared as text, "10.0" would sort before "4.2.1" and the report would be taken for an old one.
// Compared by number, 10 is the newer version, so the processes are read and no steps section is
// reported.
TEST(XMLLog, VersionsAreComparedByTheirNumbers) {
  std::string report = FullReport() + "\r\n\r\n\r\n";
  // Replaces just the first line, up to its CR LF, so the rest of the report keeps the new layout.
  report.replace(0, report.find("\r\n"), "CrashLog 10.0");
  EXPECT_EQ(ReportVersion(report), "10.0");
  EXPECT_NE(ProcessesToXML(report), "<Processes/>\r\n");
  EXPECT_EQ(ReproduceToXML(report), "");
}

// The test's own encryption in the library's chaining mode, for names the
// way a module's debug data scrambles them.
std::string Scramble(const std::string& name, const std::string& password) {
  // TEAEncryptBlock takes no key argument, so the key set here is shared state and must be in
  // place before the first block is enciphered.
  TEASetKeyFromPassword(password);
  std::string bytes = name;
  std::array<uint8_t, 8> chain;
  // The chain starts as eight FF bytes. Each full block is XORed with the chain, enciphered in
  // place, and then becomes the chain for the next block, so equal blocks do not give equal
  // output.
  chain.fill(0xFF);
  std::size_t done = 0;
  for (; done + 8 <= bytes.size(); done += 8) {
    auto* block = reinterpret_cast<uint8_t*>(bytes.data() + done);
    XorBytes(block, chain.data(), 8);
    TEAEncryptBlock(block, block);
    std::copy(block, block + 8, chain.begin());
  }
  // The tail shorter than a block is XORed with the chain enciphered once more, so no padding is
  // needed and the length stays the same. "TMainForm.ButtonClick" has 21 bytes: two blocks and a
  // tail of 5. "MainUnit" has exactly 8 and leaves no tail.
  TEAEncryptBlock(chain.data(), chain.data());
  for (std::size_t i = 0; done + i < bytes.size(); ++i) bytes[done + i] ^= static_cast<char>(chain[i]);
  // The enciphered bytes can have any value, so they are turned into plain text before they go
  // into a column of the report.
  return Base64EncodeString(bytes);
}

TEST(XMLLog, ScrambledNamesAreShownWithTheRightPasswordOnly) {
  // A leading question mark marks a scrambled name. The unit's "?p" comes back as the extension
  // .pas, and the class column is left empty because the scrambled procedure carries the class
  // before its dot.
  const std::string report = FullReport("?p" + Scramble("MainUnit", "secret"), "",
                                        "?" + Scramble("TMainForm.ButtonClick", "secret"));
  const std::string clear = CallStackToXML(report, "secret");
  EXPECT_NE(clear.find("Unit=\"MainUnit.pas\" Class=\"TMainForm\" Procedure=\"ButtonClick\""), std::string::npos)
      << clear;

  // With the wrong password the column keeps its scrambled text, mark included, so no garbage from
  // a failed decipherment reaches the document.
  const std::string wrong = CallStackToXML(report, "guess");
  EXPECT_NE(wrong.find("Unit=\"?p" + Scramble("MainUnit", "secret") + "\""), std::string::npos) << wrong;
  // An empty password must give exactly the same result as a wrong one.
  const std::string none = CallStackToXML(report, "");
  EXPECT_EQ(none, wrong);
}

// The value starts after the first equals sign, so "a=b=c" gives "b=c", and text without one is
// returned whole. An empty text counts as an identifier; a space or a byte outside ASCII rules a
// text out.
TEST(XMLLog, FieldAndIdentifierHelpers) {
  EXPECT_EQ(FieldValueAfterEquals("ID=12"), "12");
  EXPECT_EQ(FieldValueAfterEquals("a=b=c"), "b=c");
  EXPECT_EQ(FieldValueAfterEquals("plain"), "plain");
  EXPECT_TRUE(IsIdentifierText(""));
  EXPECT_TRUE(IsIdentifierText("System.@Halt0_x"));
  EXPECT_FALSE(IsIdentifierText("a b"));
  EXPECT_FALSE(IsIdentifierText("a\xC3\xA9"));
}

// Every cut of a report converts without faults; cut reports simply have
// fewer elements.
TEST(XMLLog, CutReportsConvertWithoutFaults) {
  const std::string report = FullReport() + "\r\n\r\n\r\n";
  // Steps of three move the cut through headings, table rows and CR LF pairs while keeping the
  // test short. Length 0 is the empty report, which must still give a complete Log element.
  for (std::size_t length = 0; length <= report.size(); length += 3) {
    const std::string xml = ReportToXML(report.substr(0, length), "pw");
    // An assertion is used so that the loop stops at the first bad cut and prints its length.
    ASSERT_TRUE(xml.starts_with("<Log Version=")) << length;
    ASSERT_TRUE(xml.ends_with("</Log>\r\n")) << length;
  }
}

// Debian's own interpreter, which sees Debian's Python modules.
constexpr const char* kDebianPython = "/usr/bin/python3";

// Runs a check script on a file with Debian's Python; exit status 3 means
// the interpreter lacks the module the script needs.
int RunPythonCheck(const std::string& script, const std::string& path, std::string& output) {
  // The script and the path are put between single quotes for the shell, so neither may contain
  // one; the scripts use double quotes for their own strings. The encoding is fixed so that the
  // output does not depend on the locale, and error output is merged so that a traceback shows in
  // the failure message.
  const std::string command = "PYTHONIOENCODING=utf-8 " + std::string(kDebianPython) + " -c '" + script + "' '" + path + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  const int status = pclose(pipe);
  // A result of -1 stands both for a command that could not be started and for one that did not
  // exit normally. Scripts cannot return it, as exit codes are 0 to 255.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class XMLLogOutside : public logtesting::TTempFolderTest {};

TEST_F(XMLLogOutside, AnXMLParserReadsTheCopyBack) {
  if (access(kDebianPython, X_OK) != 0) GTEST_SKIP() << kDebianPython << " is not installed";
  const std::string path = PathOf("log.xml");
  TLogFile log("", false);
  log.Append(FullReport(), -1);
  // The second report puts a control character in the unit, valid UTF-8 in the class and a lone
  // 8-bit byte in the procedure, the three kinds of input most likely to make a document a parser
  // rejects.
  log.Append(FullReport("U\x01nit", "T\xC3\xA9st", "run\xE9"), -1);
  ASSERT_TRUE(log.SaveXMLCopy(path));
  EXPECT_EQ(ReadBytes(path), log.XML());

  const std::string script =
      "import sys\n"
      "try:\n"
      "  import xml.dom.minidom as m\n"
      "except ImportError:\n"
      "  sys.exit(3)\n"
      "d = m.parse(sys.argv[1])\n"
      "logs = d.getElementsByTagName(\"Log\")\n"
      "lines = [l for l in d.getElementsByTagName(\"Line\") if l.getAttribute(\"ID\") == \"2.2\"]\n"
      "row = [l for l in d.getElementsByTagName(\"Line\") if l.getAttribute(\"Procedure\").startswith(\"run\")][0]\n"
      "print(len(logs), repr(lines[0].getAttribute(\"Value\")), "
      "*[row.getAttribute(n) for n in (\"Unit\", \"Class\", \"Procedure\")])\n";
  std::string output;
  const int status = RunPythonCheck(script, path, output);
  if (status == 3) GTEST_SKIP() << "xml.dom.minidom is missing from " << kDebianPython;
  ASSERT_EQ(status, 0) << output;
  // The control character reads back as a question mark, and the lone E9 as the same letter that
  // UTF-8 writes as C3 A9. The message keeps its CR LF pairs because they were written as
  // references; a parser would turn raw line breaks in an attribute into spaces.
  EXPECT_EQ(output, "2 'Line one\\r\\n\\r\\nkey: value' U?nit T\xC3\xA9st run\xC3\xA9\n");
}

// The CPU section of 64-bit code has 16-digit registers and addresses and
// its columns further right; its registers are the R ones.
TEST(XMLLog, TheCPUSectionOf64BitCodeIsRead) {
  std::string report = FullReport();
  // Drops everything from the 32-bit CPU section to the end of the report, so that the 64-bit
  // section built below can take its place.
  report.erase(report.find("Registers:\r\n"));
  // Real arrays are used because the section shows the memory at the addresses it is given. Both
  // must outlive the call that builds the text, and elements without an initialiser are zero.
  alignas(8) const std::array<uint64_t, 16> stack{0x1122334455667788, 2};
  const std::array<uint8_t, 256> code{0x48, 0x89, 0xE5, 'A', 'B'};
  const auto stackPoint = reinterpret_cast<uintptr_t>(stack.data());
  const auto address = reinterpret_cast<uintptr_t>(code.data());
  // The values go row by row through the two-column register table: the first is RAX, the second
  // RDI, the sixth the stack pointer and the last RIP.
  const TRegisterValues registers{1, 0x7FFC12345678, 0, 4, 3, stackPoint, 4, address};
  report += BuildCPUSectionText(TCrashModuleOptions(""), registers, stackPoint, address, kCpuLayout64) + "\r\n";

  const std::string xml = CPUToXML(report);
  auto hex = [](uint64_t value) {
    // Sixteen digits and the terminating NUL. The addresses differ from run to run, so the
    // expected text has to be formatted here.
    char text[17];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(value));
    return std::string(text);
  };
  EXPECT_NE(xml.find("RAX=\"0000000000000001\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("RDI=\"00007FFC12345678\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("RIP=\"" + hex(address) + "\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("Address=\"" + hex(stackPoint) + "\" Value=\"1122334455667788\""), std::string::npos) << xml;
  // The sixth byte is 00 because the code array is zero after its five given bytes.
  EXPECT_NE(xml.find("Address=\"" + hex(address) + "\" Bytes=\"48 89 E5 41 42 00"), std::string::npos) << xml;
  // 48 is the letter H, while 89 and E5 are not printable ASCII and show as dots.
  EXPECT_NE(xml.find("Chars=\"H..AB"), std::string::npos) << xml;
}

}  // namespace
}  // namespace qm::crashreport
