// The command line's effect at the first idle moment: which opening
// routine each file reaches, the last file reopened, the log turned on, and
// a clear message (never a crash) for a missing or unreadable file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/command_line_start.h"
#include "app_test_support.h"
#include "keywords/keywords_holder.h"
#include "platform/rt/log.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"

namespace qm::app {
namespace {

using platform::list_type;

// Plays the program's first idle moment with made-up command lines and an opener that opens
// nothing. The recorder turns each call into a line of text, such as a path followed by "as 1",
// and reports success, so a test compares the returned outcome with the calls that led to it. The
// messages a user would have seen are read from the test scope. Settings such as the log switch
// are global, so the fixture turns logging off again after each test.
class TRecordingOpener final : public TCommandLineOpener {
 public:
  bool OpenFileAndShow(const std::string& file, list_type type) override {
    opened.push_back(file + " as " + std::to_string(static_cast<int>(type)));
    return true;
  }
  bool MakeKeyWordsFromTextFile(const std::string& file) override {
    opened.push_back(file + " as text");
    return true;
  }
  std::vector<std::string> opened;
};

class FirstIdle : public ::testing::Test {
 protected:
  void TearDown() override { platform::keeping_log = false; }
  // The default contents are no file header, so a file made with them can be recognised by its
  // name's ending alone.
  std::string MadeFile(const std::string& name, const std::string& contents = "some bytes") {
    const std::string path = fScope.Path(name);
    std::ofstream(path) << contents;
    return path;
  }
  TFirstIdleOutcome Start(const TCommandLineParams& params, TCommandLineOpener& opener) {
    // New for each start, so that nothing found on one command line reaches the next.
    TQMParamsFound found;
    return StartUpOnFirstIdle(params, opener, found);
  }

  TProgramTestScope fScope;
  TRecordingOpener fOpener;
};

TEST_F(FirstIdle, EachKindOfFileReachesItsRoutine) {
  // The capital ending of the first name must count the same as a small one.
  const std::string kws = MadeFile("results.QKW"), db = MadeFile("all.kdb"), text = MadeFile("story.txt");
  for (const std::string& f : {kws, db, text}) EXPECT_EQ(Start({f}, fOpener), TFirstIdleOutcome::Opened);
  EXPECT_EQ(fOpener.opened, (std::vector<std::string>{kws + " as 1", db + " as 2", text + " as text"}));
}

TEST_F(FirstIdle, AFileNameSplitAtBlanksIsOpenedWhole) {
  const std::string kws = MadeFile("my results.qkw");
  const std::string whole = kws;
  const std::size_t blank = whole.find(' ');
  // The path arrives as two parameters, ending in "my" and starting with "results.qkw", and must
  // be joined again with one blank before the file is looked for.
  EXPECT_EQ(Start({"-K", whole.substr(0, blank), whole.substr(blank + 1)}, fOpener), TFirstIdleOutcome::Opened);
  EXPECT_EQ(fOpener.opened, std::vector<std::string>{kws + " as 1"});
}

TEST_F(FirstIdle, NothingToOpenOpensNothing) {
  // "-K" and the word after it do not name a file to open, and must not lead to a message about a
  // missing one.
  for (const TCommandLineParams& params : {TCommandLineParams{}, TCommandLineParams{"-K", "keywords"}}) {
    EXPECT_EQ(Start(params, fOpener), TFirstIdleOutcome::NothingToOpen);
  }
  EXPECT_TRUE(fOpener.opened.empty());
  EXPECT_TRUE(fScope.Asked().empty());
}

TEST_F(FirstIdle, ReopensTheLastFileOnlyWhenAskedAndItExists) {
  const std::string last = MadeFile("last.qkw");
  platform::SetLastFileName(2, last);
  EXPECT_EQ(Start({}, fOpener), TFirstIdleOutcome::NothingToOpen);
  platform::SetRetrieveLastFile(true);
  // An empty parameter counts as no file at all, so the last file still gets its turn.
  EXPECT_EQ(Start({""}, fOpener), TFirstIdleOutcome::Opened);
  EXPECT_EQ(fOpener.opened, std::vector<std::string>{last + " as 1"});
  // A remembered file that has gone is passed over quietly, whereas a missing file named on the
  // command line gives Failed and a message.
  platform::SetLastFileName(2, fScope.Path("gone.qkw"));
  EXPECT_EQ(Start({}, fOpener), TFirstIdleOutcome::NothingToOpen);
}

TEST_F(FirstIdle, MissingAndUnknownFilesAreReportedWithoutOpening) {
  const std::string missing = fScope.Path("missing.qkw");
  const std::string unknown = MadeFile("picture.png");
  for (const std::string& f : {missing, unknown}) {
    SCOPED_TRACE(f);
    // The messages pile up over both files, so each file must add one of its own.
    const std::size_t before = fScope.Asked().size();
    EXPECT_EQ(Start({f}, fOpener), TFirstIdleOutcome::Failed);
    ASSERT_GT(fScope.Asked().size(), before) << "the user is told";
    EXPECT_NE(fScope.Asked().back().text.find(platform::Utf8ToUtf16(f)), std::u16string::npos);
  }
  EXPECT_TRUE(fOpener.opened.empty()) << "the opener is never asked";
}

TEST_F(FirstIdle, ASavedFileIsKnownByItsHeaderWhateverItsName) {
  keywords::T_WholeKeywordsHolder saved(nullptr, nullptr, nullptr, list_type::KeyWordsDatabase, false, false,
                                        nullptr);
  ASSERT_TRUE(saved.SaveToFile(fScope.Path("database.kdb"), 0, 0));
  const std::string renamed = fScope.Path("database.dat");
  // Renames the path the holder reports, which is where the file was really saved. The ending .dat
  // tells nothing, so what follows can come from the header alone.
  std::filesystem::rename(saved.SavedFilename(), renamed);
  EXPECT_EQ(CommandLineFileListType(renamed), list_type::KeyWordsDatabase);
  EXPECT_EQ(Start({renamed}, fOpener), TFirstIdleOutcome::Opened);
  EXPECT_EQ(fOpener.opened, std::vector<std::string>{renamed + " as 2"});
}

TEST_F(FirstIdle, AListOfAnotherToolIsNamedAsSuch) {
  // Builds a header of 57 bytes by hand: a four-byte tool signature at 0, the size at 4, and at 16
  // a length byte followed by the list signature's characters. Bytes not set stay zero.
  std::string header(57, '\0');
  const int32_t signature = platform::CurrentSignature(platform::tool_type::WordListTool);
  std::memcpy(header.data(), &signature, 4);  // the file layout is little-endian, as this machine
  header[4] = 57;
  const std::string list_signature = platform::list_signature32(list_type::WordList);
  header[16] = static_cast<char>(list_signature.size());
  // Replaces as many characters as it puts in, so the header keeps its 57 bytes.
  header.replace(17, list_signature.size(), list_signature);
  const std::string word_list = MadeFile("words.qwl", header);
  EXPECT_EQ(Start({word_list}, fOpener), TFirstIdleOutcome::Failed);
  EXPECT_TRUE(fOpener.opened.empty());
  ASSERT_EQ(fScope.Asked().size(), 1u);
  EXPECT_EQ(fScope.Asked()[0].text, platform::Utf8ToUtf16(word_list) + u" is a file of Word lists, not of this tool");
}

TEST_F(FirstIdle, TheLogAskedForIsStartedAndTold) {
  const std::string log = fScope.Path("run.log");
  // The switch uses up the name after it, so the log is not taken for a file to open.
  EXPECT_EQ(Start({"/log", log}, fOpener), TFirstIdleOutcome::NothingToOpen);
  EXPECT_TRUE(platform::keeping_log);
  EXPECT_EQ(platform::LogFilename(), log);
  std::ifstream in(log);
  const std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(contents.find("Loading "), std::string::npos);
}

}  // namespace
}  // namespace qm::app
