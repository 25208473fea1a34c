// Key words handed to the concordance tool: the file that the chosen rows
// of a result grid make in the private hand-over folder, read back as the
// concordance tool reads it, and the request the controller gets.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/concordance_hand_over.h"
#include "datamodel/heading_sets.h"
#include "platform/rt/globals.h"
#include "platform/rt/strings.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/services/controller_link.h"
#include "platform/services/message_numbers.h"
#include "platform/toolhub/toolhub.h"
#include "tests/keywords/kwdb_test_support.h"
#include "tests/app/temporary_tmpdir.h"
#include "tests/platform/services/recording_responder.h"

namespace qm::app {
namespace {

using keywords::TKeyWordList;
using keywords::TKWDBAssociateList;
using keywords::TKWDBList;
using keywords::testing::KW;
using keywords::testing::TTextKeyWords;
using platform::tool_type;

// Holds the four arguments of one Post call in the order they are passed, so that the recorder can
// fill it by position and a test can look at each part.
struct TPost {
  std::intptr_t window;
  uint32_t message;
  uintptr_t wparam;
  intptr_t lparam;
};

// A controller link that keeps what is posted; controller 0 means none runs.
class TRecordingLink : public platform::TControllerLink {
public:
  // The vector stays with the caller and is only referred to here, so what was posted can still be
  // read after the link itself has been replaced. It must outlive the link.
  TRecordingLink(std::intptr_t controller, std::vector<TPost>& posts) : fController(controller), fPosts(posts) {}
  std::intptr_t ControllerWindow() override { return fController; }
  // Every post counts as delivered, so a hand-over that fails with this link in place did not fail
  // because of a refused message.
  bool Post(std::intptr_t window, uint32_t message, uintptr_t wparam, intptr_t lparam) override {
    fPosts.push_back({window, message, wparam, lparam});
    return true;
  }

private:
  std::intptr_t fController;
  std::vector<TPost>& fPosts;
};

constexpr std::intptr_t kOwnWindow = 11;
constexpr std::intptr_t kControllerWindow = 44;

class ConcordanceHandOverTest : public keywords::testing::KWDatabaseTest {
protected:
  // The base set-up has to come first, because the temporary folder is made from fFolder. The link
  // goes in last and records into fPosts.
  void SetUp() override {
    KWDatabaseTest::SetUp();
    fTmpdir.emplace(fFolder.string());
    platform::global_own_HWnd = kOwnWindow;
    UseController(kControllerWindow);
  }
  // The link refers to fPosts, so it is taken out while the fixture still exists. The remaining
  // steps undo the set-up in reverse order, and the globals are left clean for the next test.
  void TearDown() override {
    platform::SetControllerLink(nullptr);
    platform::global_own_HWnd = 0;
    fTmpdir.reset();
    KWDatabaseTest::TearDown();
  }

  // Replaces the link but keeps the posts recorded so far; a test that wants to count afresh must
  // clear fPosts itself.
  void UseController(std::intptr_t controller) {
    platform::SetControllerLink(std::make_unique<TRecordingLink>(controller, fPosts));
  }

  // A text on disk, named as a statistics list names it.
  std::u16string TextFile(const std::string& name) {
    std::ofstream(PathOf(name)) << "some words\n";
    return platform::Utf8ToUtf16(PathOf(name));
  }

  // The columns a grid of the list shows by default.
  static void ShowStandardColumns(datamodel::TQMBaseList& list, platform::list_type type) {
    list.SetGridHeadings(datamodel::DefaultGridHeaderList(type));
  }

  // The list's statistics name one text, study.txt, which is really written to disk. The hand-over
  // looks for the source texts, so without that file it would stop before writing anything.
  std::unique_ptr<TKeyWordList> KeyWords(const std::vector<keywords::testing::TKeyWordRow>& rows) {
    std::unique_ptr<TKeyWordList> list = ListOf({TextFile("study.txt"), rows});
    ShowStandardColumns(*list, platform::list_type::KeyWords);
    return list;
  }

  std::string HandOverFile() const {
    return textinput::HandOverFileName(tool_type::KeyWordsTool, tool_type::ConcordanceTool);
  }
  // Read as binary so that the bytes can be compared exactly. A file that is not there gives an
  // empty vector rather than an error.
  std::vector<uint8_t> HandOverBytes() const {
    std::ifstream in(HandOverFile(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The hand-over file read back as the concordance tool reads it.
  std::unique_ptr<TTellConcordList> Received() const {
    // Each call reads the file again into a new list, so the result shows what is on disk at that
    // moment. A failed read marks the test as failed but still returns the list.
    auto received = std::make_unique<TTellConcordList>(tool_type::KeyWordsTool, tool_type::ConcordanceTool);
    EXPECT_TRUE(received->ReadFromTempfile());
    return received;
  }

  // Rows are grid rows counted from 1, not list indexes: row 1 is the first item. Callers holding
  // an index from RowOf must add 1.
  bool Send(datamodel::TQMBaseList& list, datamodel::grid_alternatives kind, std::vector<int32_t> rows,
            datamodel::TQMStatsList* stats) {
    return fHandOver.CComputeConcordance({&list, kind, std::move(rows)}, stats, fTextSettings);
  }

  TConcordanceHandOver fHandOver;
  platform::textsett_rec32 fTextSettings;
  std::vector<TPost> fPosts;
  // Optional because the folder is only known once the base set-up has run, and because it must be
  // given up before the base tear-down.
  std::optional<testing::TTemporaryTmpdir> fTmpdir;
};

// Lowest byte first, whatever the machine's own order: 1031, which is 0x0407, becomes 07 04 00 00.
std::vector<uint8_t> Int32Bytes(int32_t v) {
  return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes) {
  to.insert(to.end(), bytes.begin(), bytes.end());
}

// Uses the platform's own string writer, so the expected bytes follow its string format without
// spelling it out here.
std::vector<uint8_t> CountedString(const std::u16string& text) {
  platform::TMemoryStream s;
  EXPECT_TRUE(platform::WriteAString(s, text));
  return s.Bytes();
}

TEST_F(ConcordanceHandOverTest, ChosenKeyWordsAreWrittenWithTheirFrequenciesAndTheTextsStatistics) {
  auto list = KeyWords({KW(u"fish", 10, 20.0f), KW(u"shop", 4, 8.0f), KW(u"big", 3, 5.0f), KW(u"sea", 2, 1.0f)});
  fTextSettings.SetLCID(1031);

  // Grid rows in the order the user chose them; row 4 is not chosen.
  ASSERT_TRUE(Send(*list, TKeyWordList::kKeyWordsGridKind, {3, 1, 2}, &list->Stats()));

  // The expected file is built piece by piece: a 36-byte header that is zero but for byte 34, the
  // saved statistics, the item count, then for each item a 36-byte block followed by its word.
  std::vector<uint8_t> expected(36, 0);
  expected[34] = 1;  // only the statistics are included
  platform::TMemoryStream stats;
  ASSERT_TRUE(list->Stats().SaveToStream(stats));
  Append(expected, stats.Bytes());
  Append(expected, Int32Bytes(3));
  // Grid rows 3, 1 and 2 are big, fish and shop, so the items are expected in that order.
  const std::vector<std::pair<std::u16string, int32_t>> items = {{u"big", 3}, {u"fish", 10}, {u"shop", 4}};
  for (const auto& [word, freq] : items) {
    std::vector<uint8_t> fixed(36, 0);
    // The frequency takes bytes 28 to 31 of the item's block; the rest of the block stays zero.
    std::copy_n(Int32Bytes(freq).begin(), 4, fixed.begin() + 28);
    Append(expected, fixed);
    Append(expected, CountedString(word));
  }
  EXPECT_EQ(HandOverBytes(), expected);

  // The texts are read with the list's text settings, and the controller is
  // told after the announcement.
  EXPECT_EQ(platform::SharedTextSettings().LCID(), 1031);
  // Stops the test here if the count is wrong, since the lines below index both posts.
  ASSERT_EQ(fPosts.size(), 2u);
  EXPECT_EQ(fPosts[0].message, platform::QM_ANNOUNCE);
  EXPECT_EQ(fPosts[1].window, kControllerWindow);
  EXPECT_EQ(fPosts[1].message, platform::QM_CONTROLLER_REQUEST);
  // The high half is the tool number, 2, and the low half the request code, 0x32 or 50.
  EXPECT_EQ(fPosts[1].wparam, 0x00020032u);
}

TEST_F(ConcordanceHandOverTest, TheFileLiesInTheUsersPrivateFolderNamedAfterBothTools) {
  auto list = KeyWords({KW(u"fish", 10, 20.0f)});
  ASSERT_TRUE(Send(*list, TKeyWordList::kKeyWordsGridKind, {1}, &list->Stats()));

  const std::string file = HandOverFile();
  EXPECT_EQ(fHandOver.ForConcordList()->TempFilename(), file);
  const std::u16string name =
      platform::Tool_Name(tool_type::KeyWordsTool) + u"_" + platform::Tool_Name(tool_type::ConcordanceTool) + u".dat";
  EXPECT_EQ(file.substr(file.rfind('/') + 1), platform::Utf16ToUtf8(name));
  struct stat folder {};
  ASSERT_EQ(::stat(file.substr(0, file.rfind('/')).c_str(), &folder), 0);
  // The mask drops the file type bits and leaves the permissions: full access for the owner and
  // none for anyone else.
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

TEST_F(ConcordanceHandOverTest, DatabaseRowsSearchTheTextsOfEveryChosenRow) {
  // fish is key in texts 1 and 2, shop in texts 1 and 3.
  TBuiltDatabase built = Build({{TextFile("one.txt"), {KW(u"fish", 10, 20.0f), KW(u"shop", 4, 8.0f)}},
                                {TextFile("two.txt"), {KW(u"fish", 6, 12.0f)}},
                                {TextFile("three.txt"), {KW(u"shop", 7, 15.0f)}}});
  TKWDBList& db = *built.db;
  ShowStandardColumns(db, platform::list_type::KeyWordsDatabase);
  const int32_t fish = RowOf(db, u"fish");
  const int32_t shop = RowOf(db, u"shop");
  ASSERT_GE(fish, 0);
  ASSERT_GE(shop, 0);

  ASSERT_TRUE(Send(db, TKWDBList::kDatabaseGridKind, {fish + 1, shop + 1}, built.stats.get()));

  const auto received = Received();
  ASSERT_EQ(received->Count(), 2);
  EXPECT_EQ(received->Info(0).data.word, u"fish");
  // A database row asks for the sum over its texts: fish 10 + 6 = 16, and shop 4 + 7 = 11.
  EXPECT_EQ(received->Info(0).data.instances_to_find, 16);
  EXPECT_EQ(received->Info(1).data.instances_to_find, 11);
  const datamodel::TQMStatsList* texts = received->TellConcordStats();
  ASSERT_NE(texts, nullptr);
  std::vector<std::u16string> names;
  for (int32_t i = 0; i < texts->Count(); ++i) names.push_back(texts->FullFileName(i));
  // one.txt belongs to both rows but is listed once. TextFile only rewrites the same content here
  // and returns the same path.
  EXPECT_EQ(names, (std::vector<std::u16string>{TextFile("one.txt"), TextFile("two.txt"), TextFile("three.txt")}));
}

TEST_F(ConcordanceHandOverTest, AnAssociateRowAsksForEveryInstanceInItsSharedTexts) {
  TBuiltDatabase built = Build({{TextFile("one.txt"), {KW(u"fish", 10, 20.0f), KW(u"shop", 4, 8.0f)}},
                                {TextFile("two.txt"), {KW(u"fish", 6, 12.0f)}}});
  TKWDBAssociateList& associates = built.db->Associates();
  // Fills the associates grid with the partners of fish. Exactly one is needed, as row 1 is sent
  // below.
  ASSERT_EQ(built.db->CopyAssociates(RowOf(*built.db, u"fish")), 1);

  ASSERT_TRUE(Send(associates, TKWDBAssociateList::kAssociatesGridKind, {1}, built.stats.get()));

  const auto received = Received();
  ASSERT_EQ(received->Count(), 1);
  EXPECT_EQ(received->Info(0).data.word, u"shop");
  EXPECT_EQ(received->Info(0).data.instances_to_find, TTellConcordList::kAllInstances);
  // Only one.txt has both fish and shop as key words; two.txt has fish alone and so is not handed
  // over.
  ASSERT_EQ(received->TellConcordStats()->Count(), 1);
  EXPECT_EQ(received->TellConcordStats()->FullFileName(0), TextFile("one.txt"));
}

TEST_F(ConcordanceHandOverTest, RowsWithoutAWordAreLeftOutAndWithNoneLeftNothingIsWritten) {
  auto list = KeyWords({KW(u"fish", 10, 20.0f), KW(u"", 4, 8.0f)});
  // Row 2 has an empty word, and rows 0 and 9 lie outside the two-row list, so only row 1 is left.
  ASSERT_TRUE(Send(*list, TKeyWordList::kKeyWordsGridKind, {2, 1, 0, 9}, &list->Stats()));
  ASSERT_EQ(Received()->Count(), 1);
  EXPECT_EQ(Received()->Info(0).data.word, u"fish");

  // Clears the traces of the first hand-over, so that a file or post found afterwards could only
  // come from the second.
  std::filesystem::remove(HandOverFile());
  fPosts.clear();
  EXPECT_FALSE(Send(*list, TKeyWordList::kKeyWordsGridKind, {2}, &list->Stats()));
  EXPECT_FALSE(std::filesystem::exists(HandOverFile()));
  EXPECT_TRUE(fPosts.empty());
}

TEST_F(ConcordanceHandOverTest, WithoutAControllerTheFileIsWrittenButNothingIsPosted) {
  UseController(0);
  auto list = KeyWords({KW(u"fish", 10, 20.0f)});
  // The result is false although the file is written, so a false result does not mean that no file
  // exists.
  EXPECT_FALSE(Send(*list, TKeyWordList::kKeyWordsGridKind, {1}, &list->Stats()));
  EXPECT_TRUE(std::filesystem::exists(HandOverFile()));
  EXPECT_TRUE(fPosts.empty());
}

TEST_F(ConcordanceHandOverTest, MissingTextsAreReportedAndOnlyAYesGoesOnWithThoseFound) {
  platform::Global_run_without_error_messages = false;
  auto list = KeyWords({KW(u"fish", 10, 20.0f)});
  datamodel::one_text_stats_rec gone;
  gone.filename = platform::Utf8ToUtf16(PathOf("gone.txt"));
  // Adds a second text that was never put on disk, which makes one found out of two.
  list->Stats().Add(std::make_unique<datamodel::TStatsEntry>(gone, list->Stats(), false));

  struct TCase {
    platform::TModalResult answer;
    bool handed_over;
  };
  for (const TCase& c : {TCase{platform::mrNo, false}, TCase{platform::mrYes, true}}) {
    // The file from an earlier round must go first, or the existence check would pass or fail for
    // the wrong reason.
    std::filesystem::remove(HandOverFile());
    // Made anew in each round, so exactly one question is expected per hand-over.
    const platform::testing::TScriptedAnswers answers(c.answer);
    EXPECT_EQ(Send(*list, TKeyWordList::kKeyWordsGridKind, {1}, &list->Stats()), c.handed_over);
    EXPECT_EQ(std::filesystem::exists(HandOverFile()), c.handed_over);
    ASSERT_EQ(answers.Requests().size(), 1u);
    EXPECT_EQ(answers.Requests()[0].text, u"Only 1 of the 2 source texts were found. Go on?");
  }

  // With none found the user is told, and nothing goes.
  std::filesystem::remove(PathOf("study.txt"));
  std::filesystem::remove(HandOverFile());
  // With study.txt removed as well, none of the two texts is left. This is a message to
  // acknowledge, not a question, and OK does not let the hand-over continue.
  const platform::testing::TScriptedAnswers answers(platform::mrOk);
  EXPECT_FALSE(Send(*list, TKeyWordList::kKeyWordsGridKind, {1}, &list->Stats()));
  EXPECT_FALSE(std::filesystem::exists(HandOverFile()));
  ASSERT_EQ(answers.Requests().size(), 1u);
  EXPECT_EQ(answers.Requests()[0].text, u"None of the 2 source texts was found");
}

TEST_F(ConcordanceHandOverTest, AListWithoutStatisticsHandsNothingOver) {
  auto list = KeyWords({KW(u"fish", 10, 20.0f)});
  // The row itself is valid and its text exists, so the missing statistics alone stop the
  // hand-over before any file or post is made.
  EXPECT_FALSE(Send(*list, TKeyWordList::kKeyWordsGridKind, {1}, nullptr));
  EXPECT_FALSE(std::filesystem::exists(HandOverFile()));
  EXPECT_TRUE(fPosts.empty());
}

}  // namespace
}  // namespace qm::app
