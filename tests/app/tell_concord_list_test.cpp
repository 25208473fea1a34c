// The hand-over records byte by byte, and hand-over files with context words
// and jumps read back whole, or refused whole when cut short.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "app/tell_concord_list.h"
#include "datamodel/stats_entry.h"
#include "platform/rt/utf.h"
#include "tests/app/app_test_folder.h"
#include "tests/app/temporary_tmpdir.h"
#include "tests/platform/services/recording_responder.h"

namespace qm::app {
namespace {

namespace fs = std::filesystem;
using platform::tool_type;

// Runs one save function against an empty memory stream and returns what it wrote. A failed save
// is reported as a test failure, and the bytes written so far are still returned for comparison.
std::vector<uint8_t> BytesOf(const std::function<bool(platform::TStream&)>& write) {
  platform::TMemoryStream s;
  EXPECT_TRUE(write(s));
  return s.Bytes();
}

TEST(ConcordRecordsTest, FixedPartsLieAtTheirOffsetsAndReadBackEqual) {
  TConcordInclusionsRec inclusions;
  // Distinct values in chosen fields show where each one lands. The version number is stored
  // lowest byte first, so 0x01020304 becomes 4, 3, 2, 1 at offsets 28 to 31. The flags follow as
  // one byte each, with free_stats at 32 and include_jumps at 35.
  inclusions.spares[0] = 0xAA;
  inclusions.version_number = 0x01020304;
  inclusions.free_stats = true;
  inclusions.include_jumps = true;
  std::vector<uint8_t> expected(36, 0);
  expected[0] = 0xAA;
  expected[28] = 4, expected[29] = 3, expected[30] = 2, expected[31] = 1;
  expected[32] = 1, expected[35] = 1;
  const std::vector<uint8_t> bytes = BytesOf([&](platform::TStream& s) { return inclusions.SaveToStream(s); });
  EXPECT_EQ(bytes, expected);
  TConcordInclusionsRec read;
  platform::TMemoryStream in(bytes);
  ASSERT_TRUE(read.ReadFromStream(in));
  EXPECT_EQ(read.spares, inclusions.spares);
  EXPECT_EQ(read.version_number, inclusions.version_number);
  // The two flags left unset are checked as well, so a flag read from its neighbour's byte would
  // show.
  EXPECT_TRUE(read.free_stats && read.include_jumps && !read.include_stats && !read.include_context_words);

  // The spare bytes start at offset 24, so index 2 lands at 26, just before the case flag at 27.
  // 300 is 0x012C, stored as 2C 01 00 00 from offset 28, and -2 is stored as FE FF FF FF from
  // offset 32.
  TConcordInfoRec info;
  info.spares_b[2] = 0x55;
  info.case_sensitive = true;
  info.instances_to_find = 300;
  info.n_texts_to_get = -2;
  expected.assign(36, 0);
  expected[26] = 0x55;
  expected[27] = 1;
  expected[28] = 0x2C, expected[29] = 1;
  expected[32] = 0xFE, expected[33] = expected[34] = expected[35] = 0xFF;
  EXPECT_EQ(BytesOf([&](platform::TStream& s) { return info.SaveFixedPart(s); }), expected);

  // Eight bytes: the signed text number, then the unsigned position, both lowest byte first. The
  // position has its top bit set to show that it passes through unchanged.
  const TConcordJumpTo jump{-1, 0x80000001u};
  EXPECT_EQ(BytesOf([&](platform::TStream& s) { return jump.SaveToStream(s); }),
            (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0, 0, 0x80}));

  // A short record changes nothing.
  platform::TMemoryStream short_in(std::vector<uint8_t>(35, 1));
  // One byte is missing from the 36. The record must keep its earlier values; a partial read would
  // have left 0x01010101 as the version number.
  EXPECT_FALSE(read.ReadFromStream(short_in));
  EXPECT_EQ(read.version_number, inclusions.version_number);
}

TEST(ConcordRecordsTest, JumpsAreSavedInByteOrderAndTheirTextsCountedOnce) {
  TConcordJumpToList jumps;
  // Text 3 comes twice, but its number is listed once, at the place where it was first added: 3,
  // 1, 2.
  for (const TConcordJumpTo& jump : {TConcordJumpTo{3, 900}, TConcordJumpTo{1, 20}, TConcordJumpTo{3, 20},
                                     TConcordJumpTo{2, 5}})
    jumps.Add(jump);
  EXPECT_EQ(jumps.Filenumbers().Values(), (std::vector<int32_t>{3, 1, 2}));

  platform::TMemoryStream s;
  ASSERT_TRUE(jumps.SaveToStream(s));
  // Writing leaves the stream at its end, so it has to be wound back before it is read.
  ASSERT_TRUE(s.Seek(0));
  TConcordJumpToList read;
  ASSERT_TRUE(read.ReadFromStream(s));
  std::vector<TConcordJumpTo> order;
  for (int32_t i = 0; i < read.Count(); ++i) order.push_back(read.Items(i));
  // Saving orders the jumps by byte position across the texts, not text by text: 5, 20, 20, 900.
  // At the shared position 20, text 1 comes before text 3.
  EXPECT_EQ(order, (std::vector<TConcordJumpTo>{{2, 5}, {1, 20}, {3, 20}, {3, 900}}));
}

class TellConcordListTest : public testing::AppFolderTest {
protected:
  // The folder must exist before $TMPDIR can name it, so the base class goes first. TearDown runs
  // the other way round and restores $TMPDIR before the base class finishes with the folder.
  void SetUp() override {
    AppFolderTest::SetUp();
    fTmpdir = std::make_unique<testing::TTemporaryTmpdir>(fFolder.string());
  }
  void TearDown() override {
    fTmpdir.reset();
    AppFolderTest::TearDown();
  }

  // Sender and receiver are made with the same pair of tools, so both arrive at the same hand-over
  // file.
  static TTellConcordList NewList() { return TTellConcordList(tool_type::KeyWordsTool, tool_type::ConcordanceTool); }

  // Two words, the first with context words and jumps, the second with none.
  static void Fill(TTellConcordList& list) {
    // These two flags announce the context words and jumps, and they travel with the list. The
    // first word's jumps are added out of order on purpose, position 40 before 7. The second word
    // has a letter outside ASCII and its own case setting, so text conversion and settings per
    // word are tested too.
    list.inclusions.include_context_words = true;
    list.inclusions.include_jumps = true;
    TConcordInfoRec first;
    first.word = u"fish";
    first.instances_to_find = 3;
    first.context_words.Strings = {u"sea", u"chips"};
    first.jumplist.Add({2, 40});
    first.jumplist.Add({1, 7});
    list.AddInfo(first);
    TConcordInfoRec second;
    second.word = u"sh\u00F6p";
    second.case_sensitive = true;
    list.AddInfo(second);
  }

  std::unique_ptr<testing::TTemporaryTmpdir> fTmpdir;
};

TEST_F(TellConcordListTest, ContextWordsAndJumpsTravelWithEachWord) {
  TTellConcordList sent = NewList();
  Fill(sent);
  ASSERT_TRUE(sent.SavedToTempfile());

  TTellConcordList received = NewList();
  ASSERT_TRUE(received.ReadFromTempfile());
  EXPECT_TRUE(received.inclusions.include_context_words && received.inclusions.include_jumps);
  // include_stats was left off, so the receiver gets no statistics list at all, not an empty one.
  EXPECT_EQ(received.TellConcordStats(), nullptr);
  ASSERT_EQ(received.Count(), 2);
  const TConcordInfoRec& first = received.Info(0).data;
  EXPECT_EQ(first.word, u"fish");
  EXPECT_EQ(first.instances_to_find, 3);
  EXPECT_EQ(first.context_words.Strings, (std::vector<std::u16string>{u"sea", u"chips"}));
  ASSERT_EQ(first.jumplist.Count(), 2);
  // Added second but read back first, because position 7 comes before 40.
  EXPECT_EQ(first.jumplist.Items(0), (TConcordJumpTo{1, 7}));
  const TConcordInfoRec& second = received.Info(1).data;
  EXPECT_EQ(second.word, u"sh\u00F6p");
  EXPECT_TRUE(second.case_sensitive);
  EXPECT_TRUE(second.context_words.Strings.empty());
  EXPECT_EQ(second.jumplist.Count(), 0);
}

TEST_F(TellConcordListTest, AFileCutShortAnywhereIsRefusedWhole) {
  TTellConcordList sent = NewList();
  Fill(sent);
  ASSERT_TRUE(sent.SavedToTempfile());
  const std::string name = sent.TempFilename();
  std::vector<char> whole;
  {
    // The inner block closes the file before the loop starts to rewrite it.
    std::ifstream in(name, std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Every length from 0 up to one byte short of the whole file is tried, each with a fresh list.
  // The full length is left out because that file is valid.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    std::ofstream(name, std::ios::binary | std::ios::trunc).write(whole.data(), static_cast<std::streamsize>(length));
    TTellConcordList received = NewList();
    EXPECT_FALSE(received.ReadFromTempfile()) << "cut at " << length;
    // Even when the cut falls in the second word, after the first was complete, the first must not
    // stay in the list.
    EXPECT_EQ(received.Count(), 0) << "cut at " << length;
  }
}

TEST_F(TellConcordListTest, StatisticsAskedForButMissingWriteNoFile) {
  TTellConcordList sent = NewList();
  Fill(sent);
  // The flag promises statistics that the list does not have. Saving must fail without leaving a
  // file that the other tool might pick up.
  sent.inclusions.include_stats = true;
  EXPECT_FALSE(sent.SavedToTempfile());
  EXPECT_FALSE(fs::exists(sent.TempFilename()));
}

TEST_F(TellConcordListTest, AStatisticsListHandedOverIsReplacedWithoutLeaks) {
  TTellConcordList list = NewList();
  // Take hands ownership to the list, so the second call has to free the first object. Set merely
  // lends: it must free the owned list, but the lent one stays the test's own and lies on the
  // stack.
  list.TakeTellConcordStats(std::make_unique<datamodel::TQMStatsList>());
  list.TakeTellConcordStats(std::make_unique<datamodel::TQMStatsList>());
  datamodel::TQMStatsList lent;
  list.SetTellConcordStats(&lent);
  EXPECT_EQ(list.TellConcordStats(), &lent);
  const platform::testing::TScriptedAnswers answers(platform::mrOk);
  // An empty statistics list gives 0 and one message, answered by the scripted OK. With no list at
  // all, further down, the result is -1.
  EXPECT_EQ(list.CheckWhetherAllFilesExist(), 0);
  EXPECT_EQ(answers.Requests().size(), 1u);
  list.SetTellConcordStats(nullptr);
  EXPECT_EQ(list.CheckWhetherAllFilesExist(), -1);
}

// The receiving side: the texts to search and, when jumps came, each
// text once with the byte positions of its instances in order.
class RequestFilesTest : public TellConcordListTest {
protected:
  // Two real files stand behind the statistics, with their true sizes. Jumps count texts from 1 in
  // the order they are added here, so text 1 is a.txt and text 2 is b.txt.
  void SetUp() override {
    TellConcordListTest::SetUp();
    auto stats = std::make_unique<datamodel::TQMStatsList>();
    for (const char* name : {"a.txt", "b.txt"}) {
      std::ofstream(PathOf(name)) << "some text of " << name;
      datamodel::one_text_stats_rec rec;
      rec.filename = platform::Utf8ToUtf16(PathOf(name));
      rec.text_size = static_cast<int32_t>(fs::file_size(PathOf(name)));
      stats->Add(std::make_unique<datamodel::TStatsEntry>(rec, *stats, false));
    }
    fList.TakeTellConcordStats(std::move(stats));
  }
  void AddWord(std::vector<TConcordJumpTo> jumps) {
    TConcordInfoRec rec;
    rec.word = u"fish";
    for (const TConcordJumpTo& jump : jumps) rec.jumplist.Add(jump);
    fList.AddInfo(rec);
  }
  // Each text's name and jump positions, in the set's order.
  static std::vector<std::pair<std::string, std::vector<int32_t>>> Texts(textinput::TQMFileDetails& files) {
    // Reads jump_list for each entry, so the set must supply one even for a text without jumps; it
    // is then empty.
    std::vector<std::pair<std::string, std::vector<int32_t>>> texts;
    for (int32_t i = 0; i < files.FileCount(); ++i)
      texts.emplace_back(fs::path(files.FullFilename(i)).filename().string(),
                         files.Files()[i].data.jump_list->Values());
    return texts;
  }

  TTellConcordList fList = NewList();
};

using TTexts = std::vector<std::pair<std::string, std::vector<int32_t>>>;

TEST_F(RequestFilesTest, WithoutJumpsEveryTextOfTheStatisticsIsSearched) {
  AddWord({});
  EXPECT_EQ(Texts(*fList.OtherToolRequestFiles()), (TTexts{{"a.txt", {}}, {"b.txt", {}}}));
  // Without statistics the answer is still a set, one with no files, and not a null pointer.
  fList.SetTellConcordStats(nullptr);
  EXPECT_EQ(fList.OtherToolRequestFiles()->FileCount(), 0);
}

TEST_F(RequestFilesTest, JumpsBringTheirTextsOnceWithTheirPositionsSorted) {
  // Texts come in the order in which the jumps first name them, so b.txt leads. Its positions from
  // both words are merged, 40 and 10 with 5, and sorted to 5, 10, 40.
  AddWord({{2, 40}, {1, 7}, {2, 10}});
  AddWord({{2, 5}, {9, 1}, {0, 3}});  // texts 9 and 0 are not among the statistics
  EXPECT_EQ(Texts(*fList.OtherToolRequestFiles()), (TTexts{{"b.txt", {5, 10, 40}}, {"a.txt", {7}}}));

  // The subset is built from the jumps passed in, so the words' own jumps to b.txt play no part.
  // Positions 30 and 3 come back as 3, 30.
  TConcordJumpToList one;
  one.Add({1, 30});
  one.Add({1, 3});
  EXPECT_EQ(Texts(*fList.SubSetOfOtherToolRequestFiles(one)), (TTexts{{"a.txt", {3, 30}}}));
}

TEST_F(RequestFilesTest, ClearingAnItemsListsKeepsItsWord) {
  AddWord({{1, 7}});
  // Info gives access to the stored item itself, so this assignment changes the list's own entry.
  fList.Info(0).data.context_words.Strings = {u"sea"};
  fList.Info(0).ClearLists();
  EXPECT_EQ(fList.Info(0).data.jumplist.Count(), 0);
  EXPECT_TRUE(fList.Info(0).data.context_words.Strings.empty());
  EXPECT_EQ(fList.Info(0).data.word, u"fish");
}

}  // namespace
}  // namespace qm::app
