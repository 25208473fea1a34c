// Batch saving into the batch folder and zipping exactly the files the
// batch saved; the archive is listed with the system's unzip.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "datamodel/batch_procedures.h"
#include "datamodel/quillmark_holder.h"
#include "platform/rt/files.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"
#include "platform/zip/zip_reader.h"
#include "tests/datamodel/test_support.h"

namespace qm::datamodel {
namespace {

using namespace qm::platform;
namespace fs = std::filesystem;

// The member names `unzip -l` lists: the last column of the lines between
// the two dashed rules.
std::set<std::string> UnzipListing(const fs::path& archive) {
  std::set<std::string> names;
  // The quotes keep a path with spaces in one piece. Error output is dropped, so an archive that
  // cannot be listed gives an empty set and the comparison in the test fails.
  const std::string command = "unzip -l '" + archive.string() + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return names;
  char line[4096];
  int rules = 0;
  while (fgets(line, sizeof line, pipe)) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.find("---------") != std::string::npos) {
      ++rules;
      continue;
    }
    // One rule seen means the line lies between the two, which leaves out the titles above and the
    // totals below. The name is taken from after the last space, so member names in these tests
    // must not contain one.
    if (rules == 1) names.insert(text.substr(text.find_last_of(' ') + 1));
  }
  pclose(pipe);
  return names;
}

class HolderBatchTest : public ::testing::Test {
protected:
  void SetUp() override {
    UseSettingsInMemory();
    // BatchProcedures is a global, and some tests hang callbacks on it that hold references to
    // their local variables. TearDown puts the saved copy back, so no callback outlives its test.
    saved_batch = BatchProcedures;
    BatchProcedures.BatchRootFolder = scope.folder.u16string();
    BatchProcedures.FolderAddonName.clear();
    holder.SetThisList(list_type::KeyWords);
    holder.batch_mode = TBatchMode::OnePerText;
  }
  void TearDown() override { BatchProcedures = saved_batch; }

  std::string Ext() const { return DefaultExtFromListType(list_type::KeyWords); }

  // Members are destroyed in reverse order, so the folder scope outlives the holder declared below
  // it.
  testing::TUserFolderScope scope;
  TBatchProceduresRec saved_batch;
  TQuillmarkholder holder{{}, {}, {}, textsett_rec32{}, false, false, nullptr};
};

TEST_F(HolderBatchTest, LargeOneFilePerTextBatchesUseSubFoldersOf512) {
  struct TCase {
    int32_t n, out_of;
    TBatchMode mode;
    std::string sub_folder;
  };
  // The sub-folder is n divided by 512, rounded down: 599 gives 1 and 10 gives 0. A batch of 400
  // stays in one folder, and so does OnePerFolderIndividual at any of the sizes tried.
  const TCase cases[] = {{599, 1000, TBatchMode::OnePerText, "/1"},
                         {599, 1000, TBatchMode::NotInBatch, "/1"},
                         {10, 1000, TBatchMode::OnePerText, "/0"},
                         {599, 1000, TBatchMode::OnePerFolderIndividual, ""},
                         {399, 400, TBatchMode::OnePerText, ""}};
  for (const TCase& c : cases) {
    holder.batch_mode = c.mode;
    EXPECT_EQ(holder.BatchFolderFor(c.n, c.out_of), scope.folder.string() + c.sub_folder) << c.n << " of " << c.out_of;
  }
  BatchProcedures.FolderAddonName = u"run";
  // The root now ends in a slash, which must not be doubled when the add-on name and the
  // sub-folder 600 / 512 = 1 are joined to it.
  BatchProcedures.BatchRootFolder = scope.folder.u16string() + u"/";
  holder.batch_mode = TBatchMode::OnePerText;
  EXPECT_EQ(holder.BatchFolderFor(600, 600), scope.folder.string() + "/run/1");
}

TEST_F(HolderBatchTest, SavedResultTakesTheListTypesExtensionAndAFreeName) {
  int32_t progressed = -1;
  BatchProcedures.OnProgressing = [&](int32_t n) { progressed = n; };
  ASSERT_TRUE(holder.BatchSaveToTempDir("/texts/speech.txt", 3, 10));
  // Both texts are called speech.txt but come from different folders. The second result needs
  // another name, or it would overwrite the first.
  ASSERT_TRUE(holder.BatchSaveToTempDir("/other/speech.txt", 4, 10));
  EXPECT_EQ(progressed, 4);
  ASSERT_EQ(holder.BatchSavednames.size(), 2u);
  EXPECT_EQ(holder.BatchSavednames[0], (scope.folder / ("speech" + Ext())).string());
  EXPECT_NE(holder.BatchSavednames[1], holder.BatchSavednames[0]);
  for (const std::string& name : holder.BatchSavednames) EXPECT_TRUE(DriveAndFileExist(name)) << name;
}

TEST_F(HolderBatchTest, ZipHoldsOnlyTheFilesOfThisBatch) {
  // Files that were in the folder before the batch: a user's file and the
  // archive of an earlier batch.
  ASSERT_TRUE(Write8BitTextFile((scope.folder / "unrelated.txt").string(), "not a result"));
  fs::create_directories(scope.folder / "old");
  ASSERT_TRUE(Write8BitTextFile((scope.folder / "old" / "earlier.zip").string(), "PK"));

  // Numbers 0 and 599 of 600 fall into sub-folders 0 and 1, so the archive has to gather files
  // from two folders while passing over the two files already there.
  ASSERT_TRUE(holder.BatchSaveToTempDir("a.txt", 0, 600));
  ASSERT_TRUE(holder.BatchSaveToTempDir("b.txt", 599, 600));
  std::u16string told_name;
  int32_t told_max = -1;
  BatchProcedures.OnBatchFileNameAndMaxN = [&](const std::u16string& name, const std::u16string&, int32_t max) {
    told_name = name;
    told_max = max;
  };

  ASSERT_TRUE(holder.BatchZipFromTempDir(u"results", false, {"a.txt", "b.txt"}));
  const fs::path archive = scope.folder / "results.zip";
  EXPECT_EQ(holder.last_batch_zip_Fullname, archive.string());
  EXPECT_EQ(told_name, u"results.zip");
  EXPECT_EQ(told_max, 2);
  EXPECT_EQ(holder.ZipsAdded(), 2);
  // Zipping empties the list of saved names, so the next batch starts with none of these files.
  EXPECT_TRUE(holder.BatchSavednames.empty());
  EXPECT_EQ(UnzipListing(archive), (std::set<std::string>{"0/a" + Ext(), "1/b" + Ext()}));

  // Reading the archive back checks its comment and compares the first member with the file on
  // disk, which is still there after zipping.
  TZipReader reader;
  ASSERT_TRUE(reader.Open(archive.string()));
  EXPECT_EQ(reader.Comment(), "QuMark Batch file " + Ext());
  std::vector<uint8_t> member;
  ASSERT_TRUE(reader.ExtractToMemory(0, member));
  TMemoryStream saved;
  ASSERT_TRUE(saved.LoadFromFile((scope.folder / "0" / ("a" + Ext())).string()));
  EXPECT_EQ(member, saved.Bytes());
}

TEST_F(HolderBatchTest, SecondBatchIntoTheSameArchiveAddsOnlyItsOwnFiles) {
  ASSERT_TRUE(holder.BatchSaveToTempDir("a.txt", 1, 2));
  ASSERT_TRUE(holder.BatchZipFromTempDir(u"", false, {"a.txt"}));
  ASSERT_TRUE(holder.BatchSaveToTempDir("b.txt", 2, 2));
  // An empty suggestion means batch.zip both times. The second call adds to the existing archive,
  // so a stays in it beside b.
  ASSERT_TRUE(holder.BatchZipFromTempDir(u"", false, {"b.txt"}));
  EXPECT_EQ(UnzipListing(scope.folder / "batch.zip"), (std::set<std::string>{"a" + Ext(), "b" + Ext()}));
}

TEST_F(HolderBatchTest, NothingSavedGivesNoArchive) {
  // With no saved names the call returns false and must not leave an empty archive behind.
  EXPECT_FALSE(holder.BatchZipFromTempDir(u"empty.zip", false, {}));
  EXPECT_FALSE(fs::exists(scope.folder / "empty.zip"));
  EXPECT_FALSE(holder.BatchSaveToTempDir("", 1, 1)) << "a result needs the name of its text";
}

TEST_F(HolderBatchTest, ZipNameRules) {
  struct TCase {
    std::u16string suggested, zip;
  };
  // An empty name becomes batch.zip, a name without an extension gets .zip, and an extension
  // already given is kept. Folders in the suggestion are dropped, so the archive stays in the
  // batch folder.
  const TCase cases[] = {{u"", u"batch.zip"},
                         {u"texts", u"texts.zip"},
                         {u"texts.arc", u"texts.arc"},
                         {u"../outside/escape", u"escape.zip"}};
  for (const TCase& c : cases) {
    // The previous pass emptied the saved names, so each pass needs a result of its own to zip.
    ASSERT_TRUE(holder.BatchSaveToTempDir("a.txt", 1, 1));
    holder.BatchZipFromTempDir(c.suggested, false, {"a.txt"});
    EXPECT_EQ(BatchProcedures.ZipShortFilename, c.zip);
    EXPECT_TRUE(fs::exists(scope.folder / fs::path(c.zip)));
  }
}

TEST_F(HolderBatchTest, FolderAddonNamePlacesTheArchive) {
  BatchProcedures.FolderAddonName = u"run";
  ASSERT_TRUE(holder.BatchSaveToTempDir("a.txt", 1, 1));
  // The archive goes into the add-on folder, and with the second argument true the member names
  // start with that folder too.
  ASSERT_TRUE(holder.BatchZipFromTempDir(u"r", true, {"a.txt"}));
  EXPECT_EQ(UnzipListing(scope.folder / "run" / "r.zip"), (std::set<std::string>{"run/a" + Ext()}));
}

}  // namespace
}  // namespace qm::datamodel
