// Extensions and list types, file checks, and the ready-made messages.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/rt/file_checks.h"
#include "platform/rt/list_type_files.h"
#include "platform/rt/named_messages.h"
#include "platform/rt/tables.h"
#include "tests/platform/services/recording_responder.h"

namespace qm::platform {
namespace {

// Checks the mapping between file extensions and list types, the cleaning of file names, two
// on-disk checks and the wording of ready-made messages. Questions to the user go to a scripted
// responder, which gives one fixed answer and records each request. The tests can therefore check
// both the returned result and what was asked, in the order it was asked. File checks work on real
// files in a folder made for each test.
TEST(ListTypeFiles, ExtensionsAndListTypesAgree) {
  for (int i = 0; i < kListTypeSlots; ++i) {
    const auto t = static_cast<list_type>(i);
    // Slots without a signature have no file type to map back, and Texts is left to the table in
    // the next test.
    if (list_signature32(t).empty() || t == list_type::Texts) continue;
    SCOPED_TRACE(i);
    EXPECT_EQ(ListTypeFromFileExt(DefaultExtFromListType(t)), t);
  }
}

TEST(ListTypeFiles, ExtensionsAreReadLoosely) {
  struct TCase {
    const char* given;
    list_type type;
  };
  // Case, a missing dot and blanks around the extension make no difference, while an unknown or
  // empty one gives NoList.
  const TCase cases[] = {
      {".qkw", list_type::KeyWords}, {"QKW", list_type::KeyWords}, {" .KDB\0", list_type::KeyWordsDatabase},
      {".txt", list_type::Texts},     {".TXT", list_type::Texts},    {".png", list_type::NoList},
      {"", list_type::NoList},        {" . ", list_type::NoList},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(ListTypeFromFileExt(c.given), c.type);
  }
}

TEST(ListTypeFiles, TheStoredFileRecordClearsWhole) {
  TQMStored_File_rec rec{"/data/a.qkw", 12, list_type::KeyWords};
  rec.Clear();
  EXPECT_EQ(rec.filename, "");
  EXPECT_EQ(rec.count, 0);
  // A cleared record has the type WordList, not NoList, so the type alone does not show that a
  // record is empty.
  EXPECT_EQ(rec.type, list_type::WordList);
}

TEST(FileNames, AcceptableFilenames) {
  struct TCase {
    std::string given, made;
  };
  // Reserved characters and the tab each become an underscore, blanks and dots at the ends are
  // dropped, and a name with nothing left becomes "_". In the last case the two-byte character
  // would fill bytes 200 and 201; it is dropped whole, with all that follows, so that no half
  // character remains.
  const TCase cases[] = {
      {"plain", "plain"},         {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
      {"  .hidden. ", "hidden"},  {"tab\there", "tab_here"},
      {"", "_"},                  {" . ", "_"},
      {std::string(199, 'a') + "\xC3\xA9" + "b", std::string(199, 'a')},
  };
  for (const TCase& c : cases) EXPECT_EQ(AcceptableFilename(c.given), c.made) << c.given;
}

class FileChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps runs at the same time out of each other's folder, which TearDown
    // deletes with all its contents.
    fFolder = std::filesystem::temp_directory_path() / ("qm-file-checks-" + std::to_string(::getpid()));
    std::filesystem::create_directories(fFolder);
  }
  void TearDown() override { std::filesystem::remove_all(fFolder); }
  // Writes the bytes and returns the full path, so a file can be made inside the call that checks
  // it. The stream is closed before the return.
  std::string Made(const std::string& name, const std::string& bytes) {
    const std::string path = (fFolder / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::filesystem::path fFolder;
};

TEST_F(FileChecks, ZipArchivesAreKnownByTheirStart) {
  EXPECT_TRUE(IsAZipFile(Made("a.zip", std::string("PK\x03\x04rest", 8))));
  // An archive with no entries is just the 22-byte end record, 4 bytes of mark and 18 more, and
  // has to count as a zip too.
  EXPECT_TRUE(IsAZipFile(Made("empty.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'))));
  EXPECT_FALSE(IsAZipFile(Made("short.zip", "PK")));
  EXPECT_FALSE(IsAZipFile(Made("text.zip", "plain text")));
  EXPECT_FALSE(IsAZipFile((fFolder / "missing.zip").string()));
}

TEST_F(FileChecks, OverwritingAndLittleSpaceAreAskedAbout) {
  for (const TModalResult answer : {mrYes, mrNo}) {
    // A new responder for each answer starts with an empty record, so the count of two below
    // belongs to this round alone.
    testing::TScriptedAnswers answers(answer);
    // The file does not exist, so there is nothing to ask and the result is true even when the
    // scripted answer is no.
    EXPECT_TRUE(OKToOverwrite((fFolder / "new.txt").string()));
    EXPECT_EQ(OKToOverwrite(Made("old.txt", "x")), answer == mrYes);
    EXPECT_TRUE(ProceedIfLittleDiskSpace(fFolder.string(), 1));
    // No disk has INT64_MAX bytes free, so this call has to ask, while the single byte above does
    // not.
    EXPECT_EQ(ProceedIfLittleDiskSpace(fFolder.string(), INT64_MAX), answer == mrYes);
    ASSERT_EQ(answers.Requests().size(), 2u) << "only the two doubtful cases ask";
    EXPECT_EQ(answers.Requests()[0].default_answer, mrNo) << "nothing is overwritten unasked";
  }
}

TEST(NamedMessages, QuestionsHaveTheirButtonsAndSafeDefaults) {
  testing::TScriptedAnswers answers(mrNo);
  EXPECT_EQ(DoYouWantToSave(u"a.qkw", {list_type::KeyWords, list_type::KeyWordLinks}), mrNo);
  EXPECT_EQ(StartNewToolInstance(), mrNo);
  EXPECT_EQ(DoYouWantToOpenBatchFileToSeeIndividualLists(u"b.zip"), mrNo);
  EXPECT_EQ(NoTextsChosenSoUseThese(u"a.qkw", 3), mrNo);
  // A count of 1 selects the singular wording, checked in asked[4] below.
  EXPECT_EQ(NoTextsChosenSoUseThese(u"b.qkw", 1), mrNo);
  const auto& asked = answers.Requests();
  // The requests are recorded in call order, so the indexes below follow the five calls above.
  ASSERT_EQ(asked.size(), 5u);
  EXPECT_EQ(asked[0].text, u"The changes to a.qkw are not saved (key words, key-word links). Save them?");
  EXPECT_EQ(asked[0].buttons, TMessageButtons::YesNoCancel);
  EXPECT_EQ(asked[1].default_answer, mrCancel) << "results are not replaced unasked";
  EXPECT_EQ(asked[2].buttons, TMessageButtons::YesNo);
  EXPECT_EQ(asked[3].text, u"No texts are chosen. Use the 3 texts of a.qkw?");
  EXPECT_EQ(asked[4].text, u"No texts are chosen. Use the text of b.qkw?");
  EXPECT_EQ(asked[4].resource_id, "_QMNoTextsChosenSoUseTheseXY") << "answered by one name";
}

TEST(NamedMessages, MessagesNameWhatTheyAreAbout) {
  testing::TScriptedAnswers answers(mrOk);
  LimitOfKeywordEntriesReached(480, 500);
  WrongToolForFile(u"c.qcn", tool_type::ConcordanceTool);
  NoReferenceCorpus(u"/data/ref.qwl");
  const auto& told = answers.Requests();
  ASSERT_EQ(told.size(), 3u);
  EXPECT_EQ(told[0].text, u"The limit of key words was reached: 480 found, at most 500 wanted");
  EXPECT_EQ(told[0].caption, u"Information");
  EXPECT_EQ(told[1].text, u"c.qcn is a file of Concordance, not of this tool");
  // Only the path is looked for, which leaves the rest of the sentence free to change.
  EXPECT_NE(told[2].text.find(u"/data/ref.qwl"), std::u16string::npos);
  EXPECT_EQ(told[2].kind, TMessageKind::Warning);
}

}  // namespace
}  // namespace qm::platform
