// The attachment archive read back, the kept copy that never replaces a
// file, and the pruning of kept archives in a folder that also holds the
// program's own zip files.
#include "crashreport/report/dispatch_archive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "crashreport/capture/options_module.h"
#include "platform/zip/zip_reader.h"
#include "tests/crashreport/report/logfile_test_support.h"

namespace qm::crashreport {
namespace {

using logtesting::ReadBytes;
using logtesting::WriteBytes;

class DispatchArchive : public logtesting::TTempFolderTest {
 protected:
  std::vector<std::string> MemberNames(const std::string& archive) {
    platform::TZipReader reader;
    EXPECT_TRUE(reader.Open(archive)) << reader.LastError();
    std::vector<std::string> names;
    for (const auto& member : reader.Members()) names.push_back(member.name);
    return names;
  }
  std::set<std::string> FolderNames() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(fFolder))
      names.insert(entry.path().filename().string());
    return names;
  }
};

TEST_F(DispatchArchive, ZipsEveryFileUnderItsBareNameInListOrder) {
  std::filesystem::create_directory(PathOf("deep"));
  WriteBytes(PathOf("deep/keywords.clf"), "the report");
  WriteBytes(PathOf("Screenshot.png"), std::string(5000, 'p'));
  const std::string archive = PathOf("BugReport.zip");
  ASSERT_TRUE(CreateZipArchive(archive, "", {PathOf("deep/keywords.clf"), PathOf("Screenshot.png")}));
  EXPECT_EQ(MemberNames(archive), (std::vector<std::string>{"keywords.clf", "Screenshot.png"}));

  platform::TZipReader reader;
  ASSERT_TRUE(reader.Open(archive));
  std::vector<uint8_t> data;
  ASSERT_TRUE(reader.ExtractToMemory(0, data));
  EXPECT_EQ(std::string(data.begin(), data.end()), "the report");
}

TEST_F(DispatchArchive, AnEmptyListMakesNoArchiveAndLeavesAnOldOne) {
  const std::string archive = PathOf("BugReport.zip");
  EXPECT_FALSE(CreateZipArchive(archive, "", {}));
  EXPECT_FALSE(std::filesystem::exists(archive));
  WriteBytes(archive, "older archive");
  EXPECT_FALSE(CreateZipArchive(archive, "", {}));
  EXPECT_EQ(ReadBytes(archive), "older archive");
}

TEST(DispatchArchiveNames, KnowsOnlyTheKeptReportArchives) {
  const struct {
    const char* name;
    bool kept;
  } cases[] = {
      {"BugReport.zip", true},
      {"bugreport.ZIP", true},
      {"BugReport__20261212114700.zip", true},
      {"BugReport__HOST__20261212114700.zip", true},
      {"BugReport__.zip", false},
      {"BugReport_1.zip", false},
      {"BugReports.zip", false},
      {"keywords-batch.zip", false},
      {"BugReport.zip.txt", false},
      {"MyBugReport.zip", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsKeptArchiveName(c.name), c.kept) << c.name;
}

TEST_F(DispatchArchive, PruningKeepsTheTenNewestReportArchivesAndNothingElseIsTouched) {
  std::set<std::string> expected;
  for (int day = 1; day <= 12; ++day) {
    const std::string name =
        "BugReport__202612" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "120000.zip";
    WriteBytes(PathOf(name), "kept");
    if (day > 2) expected.insert(name);
  }
  // The program's own archives and look-alikes share the folder.
  for (const char* other : {"batch-01.zip", "batch-02.zip", "Alpha.zip", "BugReport notes.zip", ".BugReport__0.zip"}) {
    WriteBytes(PathOf(other), "program data");
    expected.insert(other);
  }
  std::filesystem::create_directory(PathOf("BugReport__00000000000000.zip"));
  expected.insert("BugReport__00000000000000.zip");

  DeleteOldArchives(fFolder);
  EXPECT_EQ(FolderNames(), expected);
}

TEST_F(DispatchArchive, PruningLeavesTenOrFewer) {
  for (int i = 0; i < 10; ++i) WriteBytes(PathOf("BugReport__" + std::to_string(i) + ".zip"), "kept");
  DeleteOldArchives(fFolder);
  EXPECT_EQ(FolderNames().size(), 10u);
  DeleteOldArchives(PathOf("missing-folder"));
}

TEST_F(DispatchArchive, KeepingMovesTheArchiveButNeverReplacesAFile) {
  std::filesystem::create_directory(PathOf("out"));
  WriteBytes(PathOf("BugReport.zip"), "first");
  ASSERT_TRUE(KeepArchive(PathOf("BugReport.zip"), PathOf("out/BugReport.zip")));
  EXPECT_FALSE(std::filesystem::exists(PathOf("BugReport.zip")));
  EXPECT_EQ(ReadBytes(PathOf("out/BugReport.zip")), "first");

  WriteBytes(PathOf("BugReport.zip"), "second");
  EXPECT_FALSE(KeepArchive(PathOf("BugReport.zip"), PathOf("out/BugReport.zip")));
  EXPECT_EQ(ReadBytes(PathOf("out/BugReport.zip")), "first");
  EXPECT_EQ(ReadBytes(PathOf("BugReport.zip")), "second");

  EXPECT_FALSE(KeepArchive(PathOf("no-archive.zip"), PathOf("out/other.zip")));
  EXPECT_FALSE(std::filesystem::exists(PathOf("out/other.zip")));
}

TEST_F(DispatchArchive, KeptNameIsInTheOutputFolderWithTheAskedSuffixes) {
  TCrashModuleOptions options("");
  options.SetOutputPath(fFolder + "/");
  const platform::TDateTime time = 46368.5;  // 2026-12-12 12:00:00
  EXPECT_EQ(KeptArchiveFileName(options, "/tmp/private/BugReport.zip", "host", time), PathOf("BugReport.zip"));

  options.SetCommonSendOptions(TCommonSendOptions{TCommonSendOption::sndAddDateInFileName,
                                                  TCommonSendOption::sndAddComputerNameInFileName});
  const std::string kept = KeptArchiveFileName(options, "/tmp/private/BugReport.zip", "host", time);
  EXPECT_EQ(kept, PathOf("BugReport__host__20261212120000.zip"));
  EXPECT_TRUE(IsKeptArchiveName(std::filesystem::path(kept).filename().string()));
}

}  // namespace
}  // namespace qm::crashreport
