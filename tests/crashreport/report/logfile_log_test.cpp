// The multi-report log file: its stored layout, loading of damaged and
// foreign text, the report limit, item lookup and editing, and saves that
// fail or meet another process.
#include "crashreport/report/logfile_log.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "crashreport/report/logfile_item.h"
#include "tests/crashreport/report/logfile_test_support.h"

namespace qm::crashreport {
namespace {

using logtesting::ReadBytes;
using logtesting::SampleReport;
using logtesting::WriteBytes;

const std::string kSep(kLogSeparator);

class LogFile : public logtesting::TTempFolderTest {
 protected:
  std::string LogPath() const { return PathOf("keywords.clf"); }

  // A log file of count reports whose exception IDs are "ID0", "ID1"...
  void WriteReports(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += SampleReport("ID" + std::to_string(i), "m") + kSep;
    WriteBytes(LogPath(), bytes);
  }
};

TEST_F(LogFile, SavesReportsEachFollowedByTheSeparator) {
  {
    TLogFile log(LogPath(), false);
    log.Append(SampleReport("A1", "first"), -1);
    log.Append(SampleReport("B2", "second"), -1);
    ASSERT_TRUE(log.Save()) << log.LastError();
  }
  EXPECT_EQ(ReadBytes(LogPath()), SampleReport("A1", "first") + kSep + SampleReport("B2", "second") + kSep);

  TLogFile reloaded(LogPath(), true);
  ASSERT_EQ(reloaded.Count(), 2);
  EXPECT_EQ(reloaded.Report(1), SampleReport("B2", "second") + "\r\n\r\n\r\n");
  EXPECT_EQ(reloaded.Text(), SampleReport("A1", "first") + kSep + SampleReport("B2", "second") + kSep);
}

TEST_F(LogFile, AReportEndingInALineBreakGetsNoFifthPair) {
  TLogFile log(LogPath(), false);
  log.Append(SampleReport("A1", "m") + "\r\n", -1);
  ASSERT_TRUE(log.Save());
  EXPECT_EQ(ReadBytes(LogPath()), SampleReport("A1", "m") + kSep);
}

struct TLoadCase {
  const char* name;
  std::string bytes;
  int32_t reports;
};

class LogFileLoading : public LogFile, public ::testing::WithParamInterface<TLoadCase> {};

TEST_P(LogFileLoading, CountsTheReportsItFinds) {
  WriteBytes(LogPath(), GetParam().bytes);
  TLogFile log(LogPath(), true);
  EXPECT_EQ(log.Count(), GetParam().reports);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LogFileLoading,
    ::testing::Values(
        TLoadCase{"Empty", "", 0}, TLoadCase{"ShorterThanASeparator", "-\r\n|", 0},
        TLoadCase{"LastReportWithoutSeparator", SampleReport("A", "m") + kSep + SampleReport("B", "m"), 2},
        TLoadCase{"OnlyFreeText", "Some notes\r\nabout the program\r\n", 0},
        TLoadCase{"SeparatorAtTheStart", kSep + SampleReport("A", "m") + kSep, 1},
        TLoadCase{"ExtraBreaksBetweenReports",
                  SampleReport("A", "m") + kSep + "\r\n\r\n" + SampleReport("B", "m") + kSep, 2},
        TLoadCase{"UnixLineBreaks", "CrashLog 6.1.03\n\nT:\n---\n|a|\n\n\n\n", 1}),
    [](const ::testing::TestParamInfo<TLoadCase>& info) { return std::string(info.param.name); });

TEST_F(LogFile, TextThatIsNoReportIsKeptWhereItStood) {
  const std::string bytes =
      "Notes kept by hand" + kSep + SampleReport("A", "m") + kSep + "between" + kSep + SampleReport("B", "m") + kSep;
  WriteBytes(LogPath(), bytes);
  {
    TLogFile log(LogPath(), false);
    ASSERT_EQ(log.Count(), 2);
    EXPECT_EQ(log.GetItemValue("2.7", 1), "B");
    EXPECT_EQ(log.Text(), SampleReport("A", "m") + kSep + SampleReport("B", "m") + kSep);
    ASSERT_TRUE(log.Save());
  }
  EXPECT_EQ(ReadBytes(LogPath()), bytes);
}

TEST_F(LogFile, SavingAnEmptyLogCutsTheFileToNothing) {
  WriteReports(1);
  TLogFile log(LogPath(), false);
  log.DeleteItem(0);
  ASSERT_TRUE(log.Save());
  EXPECT_EQ(std::filesystem::file_size(LogPath()), 0u);
}

TEST_F(LogFile, AMissingFileIsAnEmptyLogThatSaveCreates) {
  TLogFile log(LogPath(), false);
  EXPECT_EQ(log.Count(), 0);
  EXPECT_EQ(log.GetItemValue("2.7", 0), "");
  ASSERT_TRUE(log.Save());
  EXPECT_TRUE(std::filesystem::exists(LogPath()));
}

TEST_F(LogFile, DeletingAReportThatIsNotThereThrows) {
  WriteReports(2);
  TLogFile log(LogPath(), false);
  EXPECT_THROW(log.DeleteItem(2), std::out_of_range);
  EXPECT_THROW(log.DeleteItem(-1), std::out_of_range);
  log.Clear();
  EXPECT_EQ(log.Count(), 0);
}

struct TAppendCase {
  int32_t maxNum;
  int32_t count;       // reports after appending to three
  const char* oldest;  // exception ID of the oldest one left
};

class LogFileAppend : public LogFile, public ::testing::WithParamInterface<TAppendCase> {};

TEST_P(LogFileAppend, DropsTheOldestToStayWithinTheLimit) {
  WriteReports(3);
  TLogFile log(LogPath(), false);
  log.Append(SampleReport("NEW", "m"), GetParam().maxNum);
  EXPECT_EQ(log.Count(), GetParam().count);
  EXPECT_EQ(log.GetItemValue("2.7", 0), GetParam().oldest);
  EXPECT_EQ(log.GetItemValue("2.7", log.Count() - 1), "NEW");
}

// 0 and values below -1 would ask to drop more reports than there are: 0
// keeps the new report only, the others keep all.
INSTANTIATE_TEST_SUITE_P(Limits, LogFileAppend,
                         ::testing::Values(TAppendCase{-1, 4, "ID0"}, TAppendCase{1, 1, "NEW"},
                                           TAppendCase{3, 3, "ID1"}, TAppendCase{4, 4, "ID0"},
                                           TAppendCase{32, 4, "ID0"}, TAppendCase{0, 1, "NEW"},
                                           TAppendCase{-7, 4, "ID0"}));

TEST_F(LogFile, FindItemGivesTheNewestMatchingReport) {
  TLogFile log(LogPath(), false);
  for (const char* id : {"X", "Y", "Z", "X", "W"}) log.Append(SampleReport(id, "m"), -1);
  EXPECT_EQ(log.FindItem({"2.7"}, {"X"}), 3);
  EXPECT_EQ(log.FindItem({"2.7"}, {"W"}), 4);
  EXPECT_EQ(log.FindItem({"2.7", "2.7"}, {"Y", "Z"}), 2);
  EXPECT_EQ(log.FindItem({"2.7"}, {"Q"}), -1);
  EXPECT_EQ(log.FindItem({"2.7"}, {""}), -1);
  EXPECT_EQ(log.FindItem({"9.9"}, {"X"}), -1);
  EXPECT_EQ(log.FindItem({"2.7", "2.2"}, {"X"}), 3);
}

TEST_F(LogFile, FindItemNeverMatchesAOneLineValueHoldingColonBlank) {
  TLogFile log(LogPath(), false);
  log.Append(SampleReport("A", "key: value"), -1);
  EXPECT_EQ(log.GetItemValue("2.2", 0), "key: value");
  EXPECT_EQ(log.FindItem({"2.2"}, {"key: value"}), -1);
}

// A report written by the section writer, with a multi-line message.
std::string WrittenReport(const std::string& message) {
  TLogItem writer(0);
  writer.AddHeader("Application");
  writer.AddItem("Version", "9.0.1", true);
  writer.AddHeader("Exception");
  writer.AddItem("Message", message, true);
  writer.AddItem("ID", "A1B2", true);
  return "CrashLog 6.1.03\r\n\r\n" + writer.Value() + "\r\nT:\r\n---\r\n|a|";
}

TEST_F(LogFile, MultiLineValuesComeBackAndMatch) {
  TLogFile log(LogPath(), false);
  log.Append(WrittenReport("Line one\r\n\r\nkey: value"), -1);
  // The blank line comes back as one blank, the ": " whole.
  EXPECT_EQ(log.GetItemValue("2.1", 0), "Line one\r\n \r\nkey: value");
  EXPECT_EQ(log.GetItemValue("2.2", 0), "A1B2");
  EXPECT_EQ(log.FindItem({"2.1"}, {"Line one\r\n\r\nkey: value"}), 0);
  EXPECT_EQ(log.FindItem({"2.1"}, {"Line one"}), 0);
  EXPECT_EQ(log.FindItem({"2.1"}, {"Line"}), -1);
}

struct TReadCase {
  const char* name;
  const char* message;
  const char* readBack;
};

class LogFileRead : public LogFile, public ::testing::WithParamInterface<TReadCase> {};

TEST_P(LogFileRead, UndoesTheStoredForm) {
  TLogFile log(LogPath(), false);
  log.Append(WrittenReport(GetParam().message), -1);
  EXPECT_EQ(log.GetItemValue("2.1", 0), GetParam().readBack);
}

INSTANTIATE_TEST_SUITE_P(
    Values, LogFileRead,
    ::testing::Values(TReadCase{"OneLine", "Access violation.", "Access violation."},
                      TReadCase{"DotEndingALine", "Stopped.\r\nagain", "Stopped \r\nagain"},
                      TReadCase{"DotStartingALine", "a\r\n.net", "a\r\n net"},
                      TReadCase{"UnderscoreAfterColon", "a\r\nx:_y", "a\r\nx: y"},
                      TReadCase{"TrailingBreak", "a\r\nb\r\n", "a\r\nb"}),
    [](const ::testing::TestParamInfo<TReadCase>& info) { return std::string(info.param.name); });

TEST_F(LogFile, GetItemValueOutsideTheLogIsEmpty) {
  WriteReports(1);
  TLogFile log(LogPath(), true);
  EXPECT_EQ(log.GetItemValue("2.7", 0), "ID0");
  EXPECT_EQ(log.GetItemValue("2.7", 1), "");
  EXPECT_EQ(log.GetItemValue("2.7", -1), "");
  EXPECT_EQ(log.GetItemValue("2.8", 0), "");
  // The version stamp is on the first line: no item is ever found there.
  EXPECT_EQ(log.GetItemValue("CrashLog", 0), "");
}

TEST_F(LogFile, SetItemValueAddsAMissingItemAtTheEndOfItsSection) {
  WriteReports(1);
  TLogFile log(LogPath(), false);
  log.SetItemValue("2.8", "2", "Count", 0);
  EXPECT_NE(log.Report(0).find("  2.7 ID     : ID0\r\n  2.8 Count  : 2\r\n\r\nCall Stack"), std::string::npos);
  EXPECT_EQ(log.GetItemValue("2.8", 0), "2");

  log.SetItemValue("2.8", "3", "ignored", 0);
  EXPECT_NE(log.Report(0).find("  2.7 ID     : ID0\r\n  2.8 Count  : 3\r\n\r\nCall Stack"), std::string::npos);
  EXPECT_TRUE(log.Report(0).ends_with("\r\n\r\n\r\n"));
}

TEST_F(LogFile, SetItemValueReplacesOnlyTheValue) {
  TLogFile log(LogPath(), false);
  log.Append(WrittenReport("Line one\r\ntwo"), -1);
  const std::string before = log.Report(0);
  log.SetItemValue("2.1", "short", "", 0);
  const std::size_t valueStart = before.find("Message: ") + 9;
  const std::size_t valueEnd = before.find("\r\n  2.2 ID");
  std::string expected = before;
  expected.replace(valueStart, valueEnd - valueStart, "short");
  EXPECT_EQ(log.Report(0), expected);
  EXPECT_EQ(log.GetItemValue("2.2", 0), "A1B2");
}

TEST_F(LogFile, SetItemValueLeavesReportsAloneWhenItCannotPlaceTheItem) {
  WriteReports(1);
  TLogFile log(LogPath(), false);
  const std::string before = log.Report(0);
  log.SetItemValue("28", "2", "Count", 0);    // no section in the ID
  log.SetItemValue("7.1", "2", "Count", 0);   // no such section
  log.SetItemValue("2.8", "2", "Count", 1);   // no such report
  log.SetItemValue("2.8", "2", "Count", -1);
  EXPECT_EQ(log.Report(0), before);
}

TEST_F(LogFile, AReadOnlyLogNeverOverwritesItsFile) {
  WriteReports(2);
  const std::string before = ReadBytes(LogPath());
  TLogFile log(LogPath(), true);
  log.DeleteItem(0);
  EXPECT_FALSE(log.Save());
  EXPECT_FALSE(log.LastError().empty());
  EXPECT_EQ(ReadBytes(LogPath()), before);
}

// The per-user folder is put inside the test's folder.
TEST_F(LogFile, ALogThatCannotBeWrittenWhereAskedGoesToThePerUserFolder) {
  const char* before = getenv("XDG_CONFIG_HOME");
  const std::string saved = before == nullptr ? "" : before;
  setenv("XDG_CONFIG_HOME", fFolder.c_str(), 1);
  std::filesystem::create_directory(LogPath());
  {
    TLogFile log(LogPath(), false);
    EXPECT_NE(log.FileName(), LogPath());
    EXPECT_TRUE(log.FileName().starts_with(fFolder + "/CrashLog/")) << log.FileName();
    EXPECT_EQ(log.Count(), 0);
    log.Append(SampleReport("A", "m"), -1);
    EXPECT_TRUE(log.Save());
    EXPECT_TRUE(std::filesystem::is_regular_file(log.FileName()));
  }
  EXPECT_TRUE(std::filesystem::is_directory(LogPath()));
  if (before == nullptr)
    unsetenv("XDG_CONFIG_HOME");
  else
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

TEST_F(LogFile, VariablesInTheNameAreExpanded) {
  setenv("QM_CRLOG_TEST_FOLDER", fFolder.c_str(), 1);
  TLogFile log("%QM_CRLOG_TEST_FOLDER%/expanded.clf", false);
  EXPECT_EQ(log.FileName(), PathOf("expanded.clf"));
  unsetenv("QM_CRLOG_TEST_FOLDER");
}

// Saving in a child process whose file-size limit is too small for the new
// log stands in for a full disk: the save reports failure and the old log
// stays whole, with no working file left beside it.
TEST_F(LogFile, AFailedSaveKeepsTheOldLog) {
  WriteReports(2);
  const std::string before = ReadBytes(LogPath());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(before.size()), static_cast<rlim_t>(before.size())};
    setrlimit(RLIMIT_FSIZE, &limit);
    TLogFile log(LogPath(), false);
    log.Append(SampleReport("NEW", std::string(4096, 'x')), -1);
    _exit(log.Save() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save claimed success";
  EXPECT_EQ(ReadBytes(LogPath()), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fFolder), std::filesystem::directory_iterator()), 1);
}

// The child opens the log while the parent still holds it open: it waits,
// loads the parent's saved report, and adds its own after it.
TEST_F(LogFile, ASecondProcessWaitsAndKeepsTheFirstOnesReport) {
  auto parentLog = std::make_unique<TLogFile>(LogPath(), false);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TLogFile log(LogPath(), false);
    log.Append(SampleReport("CHILD", "m"), -1);
    _exit(log.Save() ? 0 : 1);
  }
  parentLog->Append(SampleReport("PARENT", "m"), -1);
  ASSERT_TRUE(parentLog->Save());
  parentLog.reset();
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  TLogFile log(LogPath(), true);
  ASSERT_EQ(log.Count(), 2);
  EXPECT_EQ(log.GetItemValue("2.7", 0), "PARENT");
  EXPECT_EQ(log.GetItemValue("2.7", 1), "CHILD");
}

TEST_F(LogFile, TwoLogsOnOneFolderInOneProcessDoNotWaitForEachOther) {
  TLogFile first(LogPath(), false);
  TLogFile second(PathOf("other.clf"), false);
  second.Append(SampleReport("A", "m"), -1);
  EXPECT_TRUE(second.Save());
}

}  // namespace
}  // namespace qm::crashreport
