// The files around a report: private temporary names, the attachment list,
// upload names, the log-saving step with its events and retries, the
// duplicate count, and the text forms.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include "crashreport/capture/options_module.h"
#include "crashreport/capture/safety_lasterror.h"
#include "crashreport/report/logfile_log.h"
#include "crashreport/report/reportfiles_logsave.h"
#include "crashreport/report/reportfiles_names.h"
#include "crashreport/report/reportfiles_rtf.h"
#include "crashreport/report/reportfiles_text.h"
#include "tests/crashreport/report/logfile_test_support.h"

namespace qm::crashreport {
namespace {

using logtesting::ReadBytes;
using logtesting::SampleReport;
using logtesting::WriteBytes;

// The private folder is the process's own, made once on first use and
// kept for the process: a test must not move it (TMPDIR) into a folder of
// its own that it removes, or every later test of the process loses it.
class ReportFileNames : public logtesting::TTempFolderTest {};

TEST_F(ReportFileNames, TemporaryFilesLiveInAPrivateFolder) {
  const std::string folder = ReportTempFolder();
  ASSERT_FALSE(folder.empty());
  struct stat status {};
  ASSERT_EQ(stat(folder.c_str(), &status), 0);
  // The mask keeps the nine permission bits; 0700 leaves the folder to its owner and shuts out
  // group and others.
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  // The log's own folder is dropped and its base name kept. The temporary folder's name already
  // ends with its separator, so names are joined to it directly.
  EXPECT_EQ(TempReportFileName("/var/log/keywords.clf"), folder + "keywords.clf");
  EXPECT_EQ(TempArchiveFileName(), folder + "BugReport.zip");
  const std::string process = TempProcessFileName(0x1234ABCD);
  EXPECT_TRUE(process.ends_with("1234ABCD.bin")) << process;
  // The ending checked above, 1234ABCD.bin, has 12 characters, so 8 more stand between the folder
  // and the number: 8 + 12 = 20.
  EXPECT_EQ(process.size(), folder.size() + 20);
}

TEST_F(ReportFileNames, OptionalFilesAreNamedOnlyWhenTheyAreSent) {
  TCrashModuleOptions options("keywords");
  options.SetCommonSendOptions({});
  // An empty name is how these functions say that the file is not wanted, so a caller has to test
  // for it before it writes or attaches anything.
  EXPECT_EQ(XMLLogCopyFileName(options, "/x/keywords.clf"), "");
  EXPECT_EQ(ScreenshotFileName(options), "");
  EXPECT_EQ(LastHTMLPageFileName(options), "");
  options.SetCommonSendOptions({TCommonSendOption::sndSendXMLLogCopy, TCommonSendOption::sndSendScreenshot,
                                TCommonSendOption::sndSendLastHTMLPage});
  const std::string folder = ReportTempFolder();
  EXPECT_EQ(XMLLogCopyFileName(options, "/x/keywords.clf"), folder + "keywords.xml");
  // For an attachment the option alone is not enough: the flag for the screenshot, or a page text
  // that is not empty, is needed too. Without it the name stays empty even though the send option
  // is set.
  EXPECT_EQ(ScreenshotAttachmentName(options, true), folder + "Screenshot.png");
  EXPECT_EQ(ScreenshotAttachmentName(options, false), "");
  EXPECT_EQ(LastHTMLPageAttachmentName(options, "<html/>"), folder + "LastHTMLPage.html");
  EXPECT_EQ(LastHTMLPageAttachmentName(options, ""), "");
}

// One row of the attachment table. forEMail and appendLogs decide together whether the report file
// is listed; withScreenshotAndXML fills in the two optional names of the sources.
struct TAttachCase {
  const char* name;
  bool forEMail;
  bool appendLogs;
  bool withScreenshotAndXML;
  std::vector<std::string> expected;
};

class Attachments : public ::testing::TestWithParam<TAttachCase> {};

TEST_P(Attachments, ListsTheFilesInOrder) {
  setenv("QM_CRLOG_ATTACH", "/data", 1);
  TCrashModuleOptions options("keywords");
  // The entries are trimmed, the blank one and the one after the last semicolon are dropped, and
  // the variable between percent signs is expanded. Four pieces thus give two names, first.txt and
  // /data/second.txt.
  options.SetAttachedFiles(" first.txt ;   ;%QM_CRLOG_ATTACH%/second.txt;");
  options.SetAppendLogs(GetParam().appendLogs);
  TAttachmentSources sources;
  sources.TempReportFileName = "/tmp/r/keywords.clf";
  if (GetParam().withScreenshotAndXML) {
    sources.ScreenshotAttachmentName = "/tmp/r/Screenshot.png";
    sources.XMLLogCopyFileName = "/tmp/r/keywords.xml";
  }
  // The old entry has to be gone afterwards: the call replaces the list and does not add to it.
  std::vector<std::string> list{"left over"};
  BuildAttachmentList(options, sources, GetParam().forEMail, list);
  EXPECT_EQ(list, GetParam().expected);
  // The environment belongs to the whole process, so the variable is taken out again for the tests
  // that follow.
  unsetenv("QM_CRLOG_ATTACH");
}

// The report file is left out in just one of these cases, an e-mail with the logs appended. A web
// upload lists it even with appendLogs set. The attached files of the options come first, then the
// report, the screenshot and the XML copy.
INSTANTIATE_TEST_SUITE_P(
    Cases, Attachments,
    ::testing::Values(
        TAttachCase{"Web", false, true, false, {"first.txt", "/data/second.txt", "/tmp/r/keywords.clf"}},
        TAttachCase{"EMail", true, false, false, {"first.txt", "/data/second.txt", "/tmp/r/keywords.clf"}},
        TAttachCase{"EMailWithAppendedLogs", true, true, false, {"first.txt", "/data/second.txt"}},
        TAttachCase{"EveryFile",
                    false,
                    false,
                    true,
                    {"first.txt", "/data/second.txt", "/tmp/r/keywords.clf", "/tmp/r/Screenshot.png",
                     "/tmp/r/keywords.xml"}}),
    [](const ::testing::TestParamInfo<TAttachCase>& info) { return std::string(info.param.name); });

TEST_F(ReportFileNames, UploadNamesCarryComputerAndTimeAsAsked) {
  TCrashModuleOptions options("keywords");
  platform::TDateTime when = 0;
  // This moment gives the stamp 20261212102030 below: year, month, day, hour, minute and second
  // without separators, the milliseconds left out.
  ASSERT_TRUE(platform::TryEncodeDateTime({2026, 12, 12, 10, 20, 30, 0}, when));
  options.SetCommonSendOptions({});
  EXPECT_EQ(UploadFileName(options, "/tmp/r/Screenshot.png", "HOST", when), "Screenshot.png");
  options.SetCommonSendOptions({TCommonSendOption::sndAddDateInFileName});
  EXPECT_EQ(UploadFileName(options, "/tmp/r/Screenshot.png", "HOST", when), "Screenshot__20261212102030.png");
  options.SetCommonSendOptions({TCommonSendOption::sndAddDateInFileName, TCommonSendOption::sndAddComputerNameInFileName});
  // The parts go before the extension, each after two underscores. The computer name precedes the
  // time, although the options here are listed the other way round.
  EXPECT_EQ(UploadFileName(options, "BugReport.zip", "HOST", when), "BugReport__HOST__20261212102030.zip");
  options.SetCommonSendOptions({TCommonSendOption::sndAddComputerNameInFileName});
  // A slash in the computer name would turn the upload name into a path with a folder, so it must
  // not come through.
  EXPECT_EQ(UploadFileName(options, "a.zip", "lab/pc:1", when).find('/'), std::string::npos);
}

// Tests here write a log with WriteLog, run a step on it and read the file again from disk. The
// default event handlers note their names in fEvents and leave the bool they are given as it is,
// so a test replaces a handler when it wants to cancel or retry.
class LogSaving : public logtesting::TTempFolderTest {
 protected:
  void SetUp() override {
    // This override hides the base class's set-up, which therefore has to be called by name.
    TTempFolderTest::SetUp();
    // CountDuplicateInLog needs this option: without it the call returns false, as a later test
    // shows.
    fOptions.SetLogOptions({TLogOption::loNoDuplicateErrors});
    fOptions.SetSaveLogFile(true);
    fOptions.SetCommonSendOptions({});
  }

  std::string LogPath() const { return PathOf("keywords.clf"); }

  // A saved log of count reports with the IDs given and their counts (2.8).
  void WriteLog(const std::vector<std::pair<std::string, std::string>>& reports) {
    TLogFile log(LogPath(), false);
    for (const auto& [id, count] : reports) {
      log.Append(SampleReport(id, "m"), -1);
      // The count goes to the report just appended, whose index is Count() - 1. With an empty
      // count, item 2.8 is not set at all, which is the state of a report that has not been
      // repeated.
      if (!count.empty()) log.SetItemValue("2.8", count, "Count", log.Count() - 1);
    }
    ASSERT_TRUE(log.Save());
  }

  // ReportTextCopy starts out equal to ReportText, so a test can tell whether the saving step has
  // put another text in its place.
  TLogSaveReport Report(const std::string& id) {
    TLogSaveReport report;
    report.LogFilePath = LogPath();
    report.ReportText = SampleReport(id, "new");
    report.ReportTextCopy = report.ReportText;
    return report;
  }

  int32_t Count() {
    // The file is opened afresh, so the number is what was saved and not what some other TLogFile
    // holds in memory.
    TLogFile log(LogPath(), true);
    return log.Count();
  }

  TCrashModuleOptions fOptions{"keywords"};
  std::vector<std::string> fEvents;
  TLogSaveSteps fSteps{[this](bool&) { fEvents.push_back("saving"); },
                       [this](bool&) { fEvents.push_back("failed"); },
                       [this](bool&) { fEvents.push_back("saved"); }};
};

TEST_F(LogSaving, AppendsAndSavesTheReport) {
  WriteLog({{"A", ""}});
  fOptions.SetCommonSendOptions({TCommonSendOption::sndSendEntireLog});
  TLogSaveReport report = Report("B");
  EXPECT_TRUE(SaveReportToLogFile(fOptions, report, fSteps));
  EXPECT_EQ(Count(), 2);
  // With sndSendEntireLog the copy becomes the whole log, old reports first. Each report is
  // followed by the separator, the last one too.
  EXPECT_EQ(report.ReportTextCopy, SampleReport("A", "m") + std::string(kLogSeparator) + report.ReportText +
                                       std::string(kLogSeparator));
  EXPECT_EQ(fEvents, (std::vector<std::string>{"saving", "saved"}));
}

TEST_F(LogSaving, AFullLogDropsItsOldestReport) {
  std::vector<std::pair<std::string, std::string>> reports;
  for (int i = 0; i < 32; ++i) reports.emplace_back("ID" + std::to_string(i), "");
  WriteLog(reports);
  // The log already holds 32 reports, so the new one would be the 33rd. ID0 goes, ID1 moves to
  // index 0 and NEW takes index 31.
  fOptions.SetErrorsNumberToSave(32);
  TLogSaveReport report = Report("NEW");
  ASSERT_TRUE(SaveReportToLogFile(fOptions, report, fSteps));
  TLogFile log(LogPath(), true);
  EXPECT_EQ(log.Count(), 32);
  EXPECT_EQ(log.GetItemValue("2.7", 0), "ID1");
  EXPECT_EQ(log.GetItemValue("2.7", 31), "NEW");
}

TEST_F(LogSaving, ADuplicateIsNotAppended) {
  WriteLog({{"A", ""}});
  TLogSaveReport report = Report("A");
  // The flag comes from the caller. The step then appends nothing and still returns true, as
  // leaving out a duplicate is no failure.
  report.DuplicateReport = true;
  EXPECT_TRUE(SaveReportToLogFile(fOptions, report, fSteps));
  EXPECT_EQ(Count(), 1);
}

TEST_F(LogSaving, ACancelledSaveWritesNothingAndReportsTheFailure) {
  WriteLog({{"A", ""}});
  const std::string before = ReadBytes(LogPath());
  fSteps.Saving = [this](bool& Execute) {
    fEvents.push_back("saving");
    // Clearing Execute makes the step return false and leaves the file the same byte for byte.
    Execute = false;
  };
  TLogSaveReport report = Report("B");
  EXPECT_FALSE(SaveReportToLogFile(fOptions, report, fSteps));
  EXPECT_EQ(ReadBytes(LogPath()), before);
  // The last event comes after a failure too, so it marks the end of the step and is no proof that
  // the log was written.
  EXPECT_EQ(fEvents, (std::vector<std::string>{"saving", "failed", "saved"}));
}

// The second round saves the report that the first one appended, once.
TEST_F(LogSaving, ARetrySavesTheReportOnce) {
  WriteLog({{"A", ""}});
  fSteps.Saving = [](bool& Execute) { Execute = false; };
  int failures = 0;
  // The counter is raised before the comparison, so a retry is asked for after the first failure
  // and would be refused after a second, which keeps a failing test from looping.
  fSteps.SavingFailed = [&failures](bool& Retry) { Retry = ++failures == 1; };
  TLogSaveReport report = Report("B");
  EXPECT_TRUE(SaveReportToLogFile(fOptions, report, fSteps));
  // The Saving handler would refuse at each call, yet there is one failure and B reaches the file:
  // its refusal does not stop the second round. The log then holds two reports; a round that
  // appended B again would make it three.
  EXPECT_EQ(failures, 1);
  TLogFile log(LogPath(), true);
  ASSERT_EQ(log.Count(), 2);
  EXPECT_EQ(log.GetItemValue("2.7", 1), "B");
}

TEST_F(LogSaving, ALogThatCannotBeWrittenIsALogError) {
  // Neither the path nor the per-user folder (under a plain file) can be used.
  WriteBytes(PathOf("not-a-folder"), "x");
  const char* before = getenv("XDG_CONFIG_HOME");
  // The value is copied because setenv may make the pointer from getenv invalid. The pointer is
  // still compared with null later, since an unset variable and an empty one have to be put back
  // differently.
  const std::string saved = before == nullptr ? "" : before;
  setenv("XDG_CONFIG_HOME", PathOf("not-a-folder").c_str(), 1);
  TLogSaveReport report = Report("B");
  // The folder in this path does not exist, which rules out the first place for the log.
  report.LogFilePath = PathOf("missing-folder/keywords.clf");
  EXPECT_FALSE(SaveReportToLogFile(fOptions, report, fSteps));
  // Besides returning false, the step leaves a code and a message behind for the caller to read.
  EXPECT_EQ(LastLibraryErrorCode(), TCrashLogErrorCode::eeLogError);
  EXPECT_NE(LastLibraryErrorMessage().find("Log"), std::string::npos) << LastLibraryErrorMessage();
  EXPECT_EQ(fEvents, (std::vector<std::string>{"saving", "failed", "saved"}));
  // Later tests in this process see the same environment. The checks above are EXPECT and not
  // ASSERT, so a failed one does not return early and skip this step.
  if (before == nullptr)
    unsetenv("XDG_CONFIG_HOME");
  else
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

TEST_F(LogSaving, WithSavingOffNothingIsWrittenAndNoEventFires) {
  fOptions.SetSaveLogFile(false);
  TLogSaveReport report = Report("B");
  // Saving that is switched off counts as success: the result is true with no file and no events,
  // so true alone does not mean that a log exists.
  EXPECT_TRUE(SaveReportToLogFile(fOptions, report, fSteps));
  EXPECT_FALSE(std::filesystem::exists(LogPath()));
  EXPECT_TRUE(fEvents.empty());
}

struct TCountCase {
  const char* name;
  const char* stored;  // item 2.8 of the newest report of ID "X"; "" for none
  const char* counted;
};

// The parameter comes in through WithParamInterface because LogSaving is a test fixture already;
// TestWithParam would bring in ::testing::Test a second time.
class DuplicateCount : public LogSaving, public ::testing::WithParamInterface<TCountCase> {};

TEST_P(DuplicateCount, CountsInTheNewestReportOfTheException) {
  // X stands at index 0 and again at index 2. The count has to go to index 2, the newest X, though
  // it is not the last report, and the 7 at index 0 has to stay.
  WriteLog({{"X", "7"}, {"Y", ""}, {"X", GetParam().stored}, {"Z", ""}});
  EXPECT_TRUE(CountDuplicateInLog(fOptions, LogPath(), "X", true));
  TLogFile log(LogPath(), true);
  EXPECT_EQ(log.GetItemValue("2.8", 2), GetParam().counted);
  EXPECT_EQ(log.GetItemValue("2.8", 0), "7");
  EXPECT_EQ(log.Count(), 4);
}

// A stored 3 becomes 4. A missing count or one that is no number is taken as the first occurrence,
// so the repeat makes it 2.
INSTANTIATE_TEST_SUITE_P(Counts, DuplicateCount,
                         ::testing::Values(TCountCase{"Counted", "3", "4"}, TCountCase{"FirstRepeat", "", "2"},
                                           TCountCase{"NotANumber", "many", "2"}),
                         [](const ::testing::TestParamInfo<TCountCase>& info) { return std::string(info.param.name); });

TEST_F(LogSaving, DuplicatesAreLeftAloneWhenTheOptionsSaySo) {
  WriteLog({{"X", "3"}});
  const std::string before = ReadBytes(LogPath());
  // False here means that no report with this ID was found. The next call finds X and returns
  // true, but its last argument keeps the count from being written.
  EXPECT_FALSE(CountDuplicateInLog(fOptions, LogPath(), "Q", true));
  EXPECT_TRUE(CountDuplicateInLog(fOptions, LogPath(), "X", false));
  // The options add up from here on. With saving off the result is still true; with the log
  // options cleared as well it turns false. Neither call touches the file.
  fOptions.SetSaveLogFile(false);
  EXPECT_TRUE(CountDuplicateInLog(fOptions, LogPath(), "X", true));
  fOptions.SetLogOptions({});
  EXPECT_FALSE(CountDuplicateInLog(fOptions, LogPath(), "X", true));
  EXPECT_EQ(ReadBytes(LogPath()), before);
}

TEST(ReportTexts, EscapesForRichTextAndHTML) {
  // The input is three characters, an opening brace, a backslash and a closing brace, and each
  // gets a backslash before it. Left bare, they would open a group, start a control word or close
  // a group in the RTF.
  EXPECT_EQ(RtfEscape("{\\}"), "\\{\\\\\\}");
  // The line break becomes a paragraph mark and is also kept in the source.
  EXPECT_EQ(RtfEscape("a\r\nb"), "a\\par\r\nb");
  // Of three spaces the first two become non-breaking and the last stays plain. A browser would
  // otherwise draw the run as one space.
  EXPECT_EQ(HtmlEscape("   "), "&nbsp;&nbsp; ");
  EXPECT_EQ(HtmlEscape("<a href=\"x\">'&'</a>\r\n"),
            "&lt;a href=&quot;x&quot;&gt;&#039;&amp;&#039;&lt;/a&gt;<br>\r\n");
  EXPECT_TRUE(ListHoldsText("EAccessViolation", {"EOverflow", "EAccessViolation"}));
  // The comparison minds case, unlike the search for the back button on the web error page.
  EXPECT_FALSE(ListHoldsText("eaccessviolation", {"EAccessViolation"}));
}

class ReportTextFiles : public logtesting::TTempFolderTest {};

TEST_F(ReportTextFiles, PagesAndTextFilesAreWrittenAndReadAsCRLFLines) {
  SaveLastHTMLPage(PathOf("page.html"), "<html>\n<body/>\n</html>");
  // Bare line feeds become CRLF, and the last line, which had no line break, gets one.
  EXPECT_EQ(ReadBytes(PathOf("page.html")), "<html>\r\n<body/>\r\n</html>\r\n");
  WriteBytes(PathOf("unix.txt"), "one\ntwo\n");
  EXPECT_EQ(ReadWholeTextFile(PathOf("unix.txt")), "one\r\ntwo\r\n");
  // A missing file and an empty name both read as empty text, so the result does not tell them
  // apart from an empty file.
  EXPECT_EQ(ReadWholeTextFile(PathOf("missing.txt")), "");
  EXPECT_EQ(ReadWholeTextFile(""), "");
  // There is nothing to compare here: the call passes if it returns normally with no file name to
  // write to.
  SaveLastHTMLPage("", "ignored");
}

TEST_F(ReportTextFiles, TheXMLCopyIsTheXMLOfTheReportCopy) {
  WriteBytes(PathOf("keywords.clf"), SampleReport("A", "m"));
  ASSERT_TRUE(SaveXMLLogCopy(PathOf("keywords.clf"), PathOf("keywords.xml"), ""));
  TLogFile copy(PathOf("keywords.clf"), true);
  EXPECT_EQ(ReadBytes(PathOf("keywords.xml")), copy.XML());
  // The comparison above would also hold if both sides were empty, so this looks for the report's
  // ID in the XML.
  EXPECT_NE(copy.XML().find("Value=\"A\""), std::string::npos);
  // An empty target name means that no copy is wanted, and that counts as success.
  EXPECT_TRUE(SaveXMLLogCopy(PathOf("keywords.clf"), "", ""));
}

}  // namespace
}  // namespace qm::crashreport

namespace qm::crashreport {
namespace {

// The size is 9 points. RTF counts font sizes in half points, which is why the header ends with
// fs18.
const TRtfFont kFont{0, "Courier New", 9};

// The colour table starts with a bare semicolon, which leaves entry 0 as the reader's default, so
// the listed colours count from 1: 1 teal, 2 black, 3 dark grey, 4 blue, 5 red, 6 mid grey, 7
// green. The cf numbers in the expected texts refer to this order, so a colour put in between
// would shift the ones after it.
const std::string kRtfHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1040{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 Courier New;}}\r\n"
    "{\\colortbl ;\\red0\\green100\\blue100;\\red0\\green0\\blue0;\\red40\\green40\\blue40;\\red0\\green0\\blue160;"
    "\\red160\\green0\\blue0;\\red80\\green80\\blue80;\\red0\\green100\\blue0;}\r\n"
    "\\f0\\fs18\r\n";

// Checked by hand: stamp, caption, rule and an item line with its number,
// caption and value in their colours, braces escaped.
TEST(RichText, GeneralTextGolden) {
  // The item line is cut after the number and after the colon. Each later piece keeps its leading
  // space, so the text reads the same once the colours are dropped.
  const std::string text = "CrashLog 6.1.03\r\n\r\nApplication:\r\n-----\r\n  1.1 Name: k{x}\r\n";
  EXPECT_EQ(GeneralTextToRtf(text, kFont), kRtfHeader +
                                               "\\cf1\\b CrashLog 6.1.03\\par\\b0\r\n"
                                               "\\par\r\n"
                                               "\\cf3\\b Application:\\par\\b0\r\n"
                                               "\\cf3 -----\\par\r\n"
                                               "\\cf5   1.1\\cf2  Name:\\cf4  k\\{x\\}\\par\r\n"
                                               "}");
}

TEST(RichText, AssemblerLinesAreColouredByColumn) {
  // A line that starts with a semicolon is a comment as a whole. Other lines are cut into address,
  // bold mnemonic, operands and trailing comment. The last line has neither operands nor a line
  // break, so bold ends after its paragraph mark, and the mark is written all the same.
  const std::string rtf = AssemblerTextToRtf("; Main.pas 31\r\n0045A1B0  mov eax, 1 ; x\r\n0045A1B3  ret", kFont);
  EXPECT_EQ(rtf, kRtfHeader +
                     "\\cf6 ; Main.pas 31\\par\r\n"
                     "\\cf5 0045A1B0 \\cf4\\b  mov\\b0\\cf7  eax, 1 \\cf6 ; x\\par\r\n"
                     "\\cf5 0045A1B3 \\cf4\\b  ret\\par\\b0\r\n"
                     "}");
  // 64-bit code: the columns move with the address; none is split.
  EXPECT_EQ(AssemblerTextToRtf("000055AFA10D0100  mov     rbx, rax", kFont, 16),
            kRtfHeader + "\\cf5 000055AFA10D0100 \\cf4\\b  mov\\b0\\cf7      rbx, rax\\par\r\n}");
}

TEST(RichText, CPUColumnsMeetTheirTabStop) {
  const std::string text =
      "Registers:\r\n"
      "-----------------------------\r\n"
      "EAX: 00000001   EDI: 0012FF88\r\n"
      "EBX: 00000002   ESI: 00000000\r\n"
      "ECX: 00000003   ESP: 0012FF00\r\n"
      "EDX: 00000004   EIP: 0045A1B3\r\n"
      "\r\n"
      "Stack:               Memory Dump:\r\n"
      "------------------   ----\r\n"
      "0012FF00: 00000001   0045A1B3: 8B 45 FC E8 00 00 00 00 41 42 43 44 45 46 47 48  .E......ABCDEFGH\r\n";
  // The stack column takes 8 + 2 + 8 + 3 = 21 characters: address, colon and space, value, gap. At
  // 90 twips a character the tab stop is 1890. Below the registers a tab replaces the padding
  // spaces, so the memory dump starts at that stop.
  const std::string rtf = CPUTextToRtf(text, kFont, 1890);
  EXPECT_NE(rtf.find("\\cf3\\b Registers:\\par\\cf2\\b0\r\n"), std::string::npos) << rtf;
  // Values are set in colour 4 and the text goes back to colour 2 after each. Register lines keep
  // their spaces; the tab stop is set at the stack caption.
  EXPECT_NE(rtf.find("EAX: \\cf4 00000001\\cf2    EDI: \\cf4 0012FF88\\cf2 \\par\r\n"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\pard\\tx1890\\cf3\\b Stack:\\tab Memory Dump:\\par\\cf2\\b0\r\n"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\cf3 ------------------\\tab ----\\par\\cf2\r\n"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("0012FF00: \\cf4 00000001\\cf2 \\tab 0045A1B3: \\cf4 8B 45 FC E8 00 00 00 00 41 42 43 44 45 46 "
                     "47 48\\cf5   .E......ABCDEFGH\\par\\cf2 \r\n"),
            std::string::npos)
      << rtf;
}

TEST(RichText, CPUColumnsOf64BitCodeKeepEveryDigit) {
  const std::string dump = "E8 4F E5 F5 FF 49 89 C4 48 89 DF E8 B4 F6 F5 FF";
  const std::string text =
      "Registers:\r\n"
      "---------------------------------------------\r\n"
      "RAX: 0000000000000001   RDI: 000000000012FF88\r\n"
      "RBX: 0000000000000002   RSI: 0000000000000000\r\n"
      "RCX: 0000000000000003   RSP: 00007FFEFF3B7C00\r\n"
      "RDX: 0000000000000004   RIP: 000055AFA10D012C\r\n"
      "\r\n"
      "Stack:                               Memory Dump:\r\n"
      "----------------------------------   ------------\r\n"
      "00007FFEFF3B7C00: 00007FFEFF3B7C40   000055AFA10D012C: " + dump + "  .O...I..H.......\r\n";
  // The same sum with 16 digits is 16 + 2 + 16 + 3 = 37, and 37 times 90 gives the tab stop of
  // 3330 passed below.
  EXPECT_EQ(StackColumnWidth(16), 37);
  const std::string rtf = CPUTextToRtf(text, kFont, 3330, 16);
  EXPECT_NE(rtf.find("RAX: \\cf4 0000000000000001\\cf2    RDI: \\cf4 000000000012FF88\\cf2 \\par\r\n"),
            std::string::npos)
      << rtf;
  EXPECT_NE(rtf.find("\\pard\\tx3330\\cf3\\b Stack:\\tab Memory Dump:\\par"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\cf3 ----------------------------------\\tab ------------\\par"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("00007FFEFF3B7C00: \\cf4 00007FFEFF3B7C40\\cf2 \\tab 000055AFA10D012C: \\cf4 " + dump +
                     "\\cf5   .O...I..H.......\\par\\cf2 \r\n"),
            std::string::npos)
      << rtf;
}

TEST(RichText, CharactersBeyondASCIIReadTheSameInAnyCodePage) {
  // The first accented letter is valid UTF-8 for U+00E9, written as 233. The next four bytes are
  // U+1F600, which needs two UTF-16 units. RTF takes them as signed 16-bit numbers: 0xD83D is
  // 55357 - 65536 = -10179 and 0xDE00 is 56832 - 65536 = -8704. The lone byte E9 at the end is not
  // valid UTF-8 and is kept as a hex escape. The question marks are what a reader without Unicode
  // support shows.
  const std::string rtf = GeneralTextToRtf("CrashLog 6.1.03\r\n  1.1 Name: caf\xC3\xA9 \xF0\x9F\x98\x80 \xE9", kFont);
  EXPECT_NE(rtf.find("caf\\u233? \\u-10179?\\u-8704? \\'e9\\par"), std::string::npos) << rtf;
}

}  // namespace
}  // namespace qm::crashreport
