// Per-text statistics: derived values, entries and their folders, the grid
// rows, merging, the texts on disk, the list stream and the statistics file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "datamodel/stats_list.h"
#include "platform/rt/check_signature.h"
#include "platform/rt/datetime.h"
#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"
#include "tests/datamodel/test_support.h"

namespace qm::datamodel {
namespace {

using namespace qm::platform;
namespace fs = std::filesystem;

// Builds a record whose figures can be told apart and worked out by hand: 200 used tokens give 210
// tokens, a text size of 1200, and word lengths of 3 and 197 that add up to the 200 again.
one_text_stats_rec Record(const std::u16string& name, int32_t tokens_used, int32_t types) {
  one_text_stats_rec r;
  r.filename = name;
  r.tokens_used = {tokens_used, 4.5f, 1.5f};
  r.tokens = tokens_used + 10;
  r.types = types;
  r.sentences = {10, 12.5f, 3.0f};
  r.sttr_basis = 1000;
  r.sttr = {2, 40.0f, 2.0f};
  r.text_size = tokens_used * 6;
  r.date = 2460000.5;
  r.word_lengths[1] = 3;
  r.word_lengths[4] = tokens_used - 3;
  return r;
}

TEST(StatsRecordTest, ValuesBySortKey) {
  struct TCase {
    const char* what;
    stats_sort_system key;
    one_text_stats_rec rec;
    float expected;
  };
  one_text_stats_rec no_tokens = Record(u"a", 0, 5);
  one_text_stats_rec no_basis = Record(u"a", 200, 50);
  no_basis.sttr_basis = 0;
  const one_text_stats_rec r = Record(u"a", 200, 50);
  // The type/token ratio is 100 * 50 / 200 = 25. The standardised one relates the mean of 40 to
  // the basis, 100 * 40 / 1000 = 4. Without tokens or without a basis the divisor would be 0, and
  // the value must be 0 instead. The word-length keys are consecutive, so stats_01_letter + 3
  // reads word_lengths[4].
  const TCase cases[] = {
      {"type/token ratio", stats_type_token_ratio, r, 25.0f},
      {"type/token ratio without tokens", stats_type_token_ratio, no_tokens, 0.0f},
      {"standardised ratio", stats_standardised_ttr, r, 4.0f},
      {"standardised ratio without basis", stats_standardised_ttr, no_basis, 0.0f},
      {"standardised deviation without basis", stats_standardised_ttr_sd, no_basis, 0.0f},
      {"text size", stats_textsize, r, 1200.0f},
      {"sentence mean", stats_sentence_mean, r, 12.5f},
      {"one-letter words", stats_01_letter, r, 3.0f},
      {"four-letter words", static_cast<stats_sort_system>(stats_01_letter + 3), r, 197.0f},
      {"fifty-letter words", stats_50_letter, r, 0.0f},
  };
  for (const TCase& c : cases) {
    const TStatsDataRec d = DataFromSort(c.rec, c.key);
    // data_type tells which member holds the value: 0 for the number in n, 1 for the text in s.
    EXPECT_EQ(d.data_type, 0) << c.what;
    EXPECT_FLOAT_EQ(d.n, c.expected) << c.what;
  }
  EXPECT_EQ(DataFromSort(r, stats_filename).s, u"a");
  EXPECT_EQ(DataFromSort(r, stats_filename).data_type, 1);
}

TEST(StatsRecordTest, MeanAndDeviationOfWordLengths) {
  struct TCase {
    const char* what;
    std::vector<std::pair<int, int32_t>> counts;
    float mean, sd;
  };
  // The deviation divides by n - 1. Lengths 1, 1, 3, 3 have mean 2 and squared differences adding
  // up to 4, so it is the root of 4 / 3. For one word n - 1 is 0, and the result must be 0.
  const TCase cases[] = {{"no words", {}, 0, 0},
                         {"one word", {{3, 1}}, 3, 0},
                         {"two lengths", {{1, 2}, {3, 2}}, 2, static_cast<float>(std::sqrt(4.0 / 3))}};
  for (const TCase& c : cases) {
    one_text_stats_rec r;
    for (auto [length, n] : c.counts) r.word_lengths[length] = n;
    // Starting from -1 shows that the function writes its zeros even when there are no words.
    float m = -1, sd = -1;
    MeanAndSDWordLength(r, m, sd);
    EXPECT_FLOAT_EQ(m, c.mean) << c.what;
    EXPECT_FLOAT_EQ(sd, c.sd) << c.what;
  }
}

// On entry sd holds a sum of squared differences; the call turns it into a deviation in place, so
// it must run once per record. Count 5 with sum 16 gives the root of 16 / 4 = 2, count 3 with sum
// 8 gives the root of 8 / 2 = 2, and a count of 1 gives 0.
TEST(StatsRecordTest, SumsOfSquaresBecomeDeviations) {
  one_text_stats_rec r;
  r.sentences = {5, 10, 16};
  r.paragraphs = {1, 10, 16};
  r.sttr = {3, 40, 8};
  CompleteStandardDeviations(r);
  EXPECT_FLOAT_EQ(r.sentences.sd, 2);
  EXPECT_FLOAT_EQ(r.paragraphs.sd, 0);
  EXPECT_FLOAT_EQ(r.sttr.sd, 2);
}

TEST(StatsRecordTest, RecordIs328BytesAndReadsBackEqual) {
  one_text_stats_rec r = Record(u"ignored", 200, 50);
  r.exists = true;
  r.folder_index = 3;
  TMemoryStream s;
  ASSERT_TRUE(WriteStatsRecord(s, r));
  // The size and the offsets below are the file format, so a change to either makes saved files
  // unreadable. The count for word length k lies at 116 + 4 * k, which puts length 4 at byte 132.
  EXPECT_EQ(s.Size(), 328);
  EXPECT_EQ(GetInt32At(s.Bytes().data(), 0), 200);
  EXPECT_EQ(GetInt32At(s.Bytes().data(), 76), 50);
  EXPECT_DOUBLE_EQ(GetDoubleAt(s.Bytes().data(), 88), 2460000.5);
  EXPECT_EQ(s.Bytes()[96], 1);
  EXPECT_EQ(GetInt32At(s.Bytes().data(), 100), 1200);
  EXPECT_EQ(GetInt32At(s.Bytes().data(), 116 + 4 * 4), 197);
  EXPECT_EQ(GetInt32At(s.Bytes().data(), 324), 3);
  ASSERT_TRUE(s.Seek(0));
  one_text_stats_rec read;
  // The name is not part of the 328 bytes, so it is set by hand to let the whole records compare
  // equal.
  read.filename = u"ignored";
  ASSERT_TRUE(ReadStatsRecord(s, read));
  EXPECT_EQ(read, r);

  // One byte short, the read must fail and leave the target record as it was, not half filled.
  TMemoryStream cut(std::vector<uint8_t>(s.Bytes().begin(), s.Bytes().end() - 1));
  one_text_stats_rec untouched;
  EXPECT_FALSE(ReadStatsRecord(cut, untouched));
  EXPECT_EQ(untouched, one_text_stats_rec{});
}

class StatsListTest : public ::testing::Test {
protected:
  // GoogleTest builds the fixture first, so scope has already moved the user folder to a temporary
  // place when this runs. The statistics file's header depends on the current tool, which is why
  // it is set here.
  void SetUp() override {
    UseSettingsInMemory();
    current_tool_var = tool_type::WordListTool;
  }
  // current_tool_var is global and would otherwise carry over into later tests of the same
  // program.
  void TearDown() override { current_tool_var = tool_type::KeyWordsTool; }

  // The entry takes the list because its constructor enters the text's folder in folderlist. The
  // false keeps the folders that are already there.
  static void AddText(TQMStatsList& list, const std::u16string& name, int32_t tokens_used = 200) {
    list.Add(std::make_unique<TStatsEntry>(Record(name, tokens_used, 50), list, false));
  }
  std::u16string Path(const std::string& relative) const { return (scope.folder / relative).u16string(); }

  testing::TUserFolderScope scope;
};

TEST_F(StatsListTest, EntriesKeepShortNamesAndShareFolders) {
  TQMStatsList list;
  AddText(list, u"/corpus/a.txt");
  AddText(list, u"/corpus/b.txt");
  AddText(list, u"/other/c.txt");
  EXPECT_EQ(list.folderlist, (std::vector<std::u16string>{u"/corpus", u"/other"}));
  EXPECT_EQ(list.Entry(1)->fdata.filename, u"b.txt");
  // The second text reuses folder 0 instead of adding its folder again. An entry keeps only the
  // short name and this index, and FullFileName joins the two.
  EXPECT_EQ(list.Entry(1)->fdata.folder_index, 0);
  EXPECT_EQ(list.FullFileName(2), u"/other/c.txt");
  // Index 3 is one past the last entry and gives an empty name.
  EXPECT_EQ(list.GetStatsFilename(3).fullname, u"");

  const TChosenTextDetails d = list.Entry(0)->DataAsChosenFileRec();
  // The chosen-text record carries its folder as text, so the index into this list's folders is
  // not handed on.
  EXPECT_EQ(d.folder_index, -1);
  EXPECT_EQ(d.size, 1200);
  EXPECT_EQ(d.wanted, 1);
  EXPECT_EQ(d.short_name, "a.txt");
  EXPECT_EQ(d.folder, "/corpus");

  one_text_stats_rec undated = Record(u"/corpus/d.txt", 1, 1);
  undated.date = 0;
  TStatsEntry entry(undated, list, false);
  EXPECT_GT(entry.fdata.date, kJulianOffset) << "a text without a date is dated now";

  // With true the folder list starts afresh. The indexes of the entries already in the list no
  // longer fit it, so this step comes last.
  TStatsEntry first(Record(u"/new/e.txt", 1, 1), list, true);
  EXPECT_EQ(list.folderlist, (std::vector<std::u16string>{u"/new"}));
}

TEST_F(StatsListTest, OverallRowOnlyAboveTwoOrMoreTexts) {
  TQMStatsList list;
  AddText(list, u"/corpus/a.txt");
  one_text_stats_rec rec;
  // An overall row above a single text would only repeat it, so row 0 is the text itself and row 1
  // does not exist.
  EXPECT_EQ(list.OverallCount(), 0);
  ASSERT_TRUE(list.StatsData(0, 0, rec));
  EXPECT_EQ(rec.filename, u"/corpus/a.txt") << "a single text shows itself";
  EXPECT_FALSE(list.StatsData(0, 1, rec));

  AddText(list, u"/corpus/b.txt");
  EXPECT_EQ(list.OverallCount(), 1);
  ASSERT_TRUE(list.StatsData(0, 0, rec));
  EXPECT_EQ(rec.filename, ResourceText("_QMOverall"));
  // From two texts on, the overall record takes row 0 and moves the texts down by one: row 2 is
  // the second text.
  ASSERT_TRUE(list.StatsData(0, 2, rec));
  EXPECT_EQ(rec.filename, u"/corpus/b.txt");
}

TEST_F(StatsListTest, GridCellsShowNamesAndNonZeroStatistics) {
  TQMStatsList list;
  ASSERT_TRUE(list.GridHeadings().LoadStandardSet(list_type::Statistics));
  AddText(list, u"/corpus/a.txt");
  AddText(list, u"/corpus/b.txt", 300);
  struct TCase {
    int32_t column, grid_row;
    TDataKind kind;
    float value;
    std::u16string text;
  };
  // Grid row 1 is the overall record, so row 3 is the second text, and its column 3 shows 300 + 10
  // = 310 tokens. A statistic of 0 comes out as an empty text cell, not as the number 0.
  const TCase cases[] = {{1, 3, TDataKind::Text, 0, u"/corpus/b.txt"},
                         {3, 3, TDataKind::WholeNumber, 310, u""},
                         {1, 1, TDataKind::Text, 0, ResourceText("_QMOverall")},
                         {3, 1, TDataKind::Text, 0, u""}};  // the overall tokens are still 0
  for (const TCase& c : cases) {
    int32_t row = c.grid_row;
    const drawgrid_data_rec rec = list.DrawgridDataRec(c.column, row, TQMStatsList::kStatsGridKind, false);
    EXPECT_EQ(rec.data_kind, c.kind) << c.column << "," << c.grid_row;
    EXPECT_FLOAT_EQ(rec.value, c.value) << c.column << "," << c.grid_row;
    EXPECT_EQ(rec.text, c.text) << c.column << "," << c.grid_row;
  }
}

TEST_F(StatsListTest, SortKeysCompareByTheirValues) {
  TQMStatsList list;
  AddText(list, u"/corpus/b.txt", 300);
  AddText(list, u"/corpus/a.txt", 200);
  // SetSort installs the routine for the main level, so it must come before SetBase and the
  // comparison. The sign tells how the item stands to the base: 200 tokens against a base of 300
  // give a negative result.
  list.SetSort(stats_tokens_used);
  list.SetBase(list.GetItem(0), 0);
  EXPECT_LT(list.SortSettings.mainsorts[0](list.GetItem(1)), 0);
  list.SetSortToFNameSort();
  list.SetBase(list.GetItem(0), 0);
  EXPECT_LT(list.SortSettings.mainsorts[0](list.GetItem(1)), 0);
  list.SetSort(static_cast<stats_sort_system>(stats_01_letter + 3));
  list.SetBase(list.GetItem(1), 0);
  // Here a.txt is the base with 197 four-letter words, and b.txt has 297, so the result is
  // positive.
  EXPECT_GT(list.SortSettings.mainsorts[0](list.GetItem(0)), 0);
  // The name is found in spite of its capitals, and in a list that has not been sorted.
  EXPECT_EQ(list.Find_WordStr(u"/CORPUS/A.TXT", false), 1);
  EXPECT_EQ(list.Find_WordStr(u"/corpus/z.txt", false), -1);
}

TEST_F(StatsListTest, MergeAddsMissingTextsAndPoolsTheOverallRecord) {
  TQMStatsList mine, theirs;
  AddText(mine, u"/corpus/a.txt");
  AddText(mine, u"/corpus/b.txt");
  AddText(theirs, u"/corpus/b.txt");
  AddText(theirs, u"/more/c.txt");
  mine.Overall_stats = Record(ResourceText("_QMOverall"), 400, 80);
  theirs.Overall_stats = Record(ResourceText("_QMOverall"), 400, 70);

  // The number of types is passed in, because words found in both lists would be counted twice in
  // 80 + 70. The other totals are added, and the ratio is weighted by its counts: (2 * 40 + 2 *
  // 40) / 4 = 40. b.txt is in both lists and is kept once, which leaves three texts.
  ASSERT_TRUE(mine.MergeWith(theirs, 123, 1000, 1000));
  ASSERT_EQ(mine.Count(), 3);
  EXPECT_EQ(mine.FullFileName(2), u"/more/c.txt");
  EXPECT_EQ(mine.Overall_stats.types, 123);
  EXPECT_EQ(mine.Overall_stats.tokens_used.count, 800);
  EXPECT_EQ(mine.Overall_stats.text_size, 4800);
  EXPECT_EQ(mine.Overall_stats.word_lengths[4], 2 * 397);
  EXPECT_EQ(mine.Overall_stats.sttr.count, 4);
  EXPECT_FLOAT_EQ(mine.Overall_stats.sttr.mean, 40);

  // The merged list is what its statistics file keeps.
  const std::string file = (scope.folder / "merged.qst").string();
  ASSERT_TRUE(mine.SaveToFile(file));
  TQMStatsList saved;
  ASSERT_TRUE(saved.ReadFromFile(file));
  ASSERT_EQ(saved.Count(), 3);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(saved.FullFileName(i), mine.FullFileName(i)) << i;
  EXPECT_EQ(saved.Overall_stats.types, 123);
  EXPECT_EQ(saved.Overall_stats.tokens_used.count, 800);
  EXPECT_EQ(saved.Overall_stats.word_lengths[4], 2 * 397);

  // The bases passed in decide, not those in the records, which are both still 1000. Means per
  // 1000 and per 500 words cannot be averaged, so the mean becomes 0.
  ASSERT_TRUE(mine.MergeWith(theirs, 123, 1000, 500));
  EXPECT_FLOAT_EQ(mine.Overall_stats.sttr.mean, 0) << "ratios of different bases do not pool";
}

TEST_F(StatsListTest, MergeKnowsTextsOfAnyScript) {
  TQMStatsList mine, theirs;
  AddText(mine, u"/\u8a9e\u6599/\u6587\u672c.txt");
  AddText(theirs, u"/\u8a9e\u6599/\u6587\u672c.txt");
  AddText(theirs, u"/\u8a9e\u6599/\u4ed6.txt");
  // One path is the same in both lists and the other is new, so two texts remain. A comparison
  // that lost the characters outside Latin script could take the two for one.
  ASSERT_TRUE(mine.MergeWith(theirs, 2, 1000, 1000));
  EXPECT_EQ(mine.Count(), 2);
  EXPECT_EQ(mine.Find_PosWordStr(u"\u4ed6", false, false, false, false, 0), 1);
}

TEST_F(StatsListTest, MergingIntoItselfAddsNoTextsButDoublesTheSums) {
  TQMStatsList list;
  AddText(list, u"/corpus/a.txt");
  AddText(list, u"/corpus/b.txt");
  list.Overall_stats = Record(ResourceText("_QMOverall"), 400, 80);
  // Source and target are the same object here, so each sum must be read before it is overwritten:
  // 410 tokens become 820. The list does not grow while it is being walked, as its texts are all
  // known.
  ASSERT_TRUE(list.MergeWith(list, 80, 1000, 1000));
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Overall_stats.tokens_used.count, 800);
  EXPECT_EQ(list.Overall_stats.tokens, 820);
}

TEST_F(StatsListTest, SumsSaturateInsteadOfWrapping) {
  TQMStatsList mine, theirs;
  // Adding 100 would exceed the 32-bit range, and signed overflow is undefined in C++, so the sum
  // has to stop at INT32_MAX.
  mine.Overall_stats.text_size = INT32_MAX - 5;
  theirs.Overall_stats.text_size = 100;
  ASSERT_TRUE(mine.MergeWith(theirs, 0, 0, 0));
  EXPECT_EQ(mine.Overall_stats.text_size, INT32_MAX);
}

TEST_F(StatsListTest, StopListInfoSubtractsOnlyWhenTheSettingsSaySo) {
  for (bool subtract : {false, true}) {
    SetStopListSubtractWordLengths(subtract);
    TQMStatsList list;
    list.Overall_stats = Record(ResourceText("_QMOverall"), 400, 80);
    TStatsWordLengths lengths{};
    lengths[4] = 7;
    // What was removed is recorded under either setting. With subtraction on, the totals shrink
    // too: 80 - 5 types, 400 - 30 tokens and 397 - 7 four-letter words.
    list.SetStopListInfo(5, 30, lengths);
    EXPECT_EQ(list.Overall_stats.stoplist_types_removed, 5);
    EXPECT_EQ(list.Overall_stats.stoplist_tokens_removed, 30);
    EXPECT_EQ(list.Overall_stats.types, subtract ? 75 : 80);
    EXPECT_EQ(list.Overall_stats.tokens_used.count, subtract ? 370 : 400);
    EXPECT_EQ(list.Overall_stats.word_lengths[4], subtract ? 390 : 397);
  }
}

TEST_F(StatsListTest, OneMissingTextDoesNotHideItsNeighbours) {
  fs::create_directories(scope.folder / "texts");
  for (const char* name : {"a.txt", "c.txt"})
    ASSERT_TRUE(Write8BitTextFile((scope.folder / "texts" / name).string(), "words"));
  TQMStatsList list;
  // b.txt is missing between two files that exist, while the folder of the last two is missing
  // altogether.
  for (const char* name : {"texts/a.txt", "texts/b.txt", "texts/c.txt", "gone/d.txt", "gone/e.txt"})
    AddText(list, Path(name));
  // The call also sets the exists flag of the entries, so the flags are read only after it.
  EXPECT_EQ(list.FilesStillExisting(), 2);
  EXPECT_TRUE(list.Entry(0)->fdata.exists);
  EXPECT_FALSE(list.Entry(1)->fdata.exists);
  EXPECT_TRUE(list.Entry(2)->fdata.exists);
  EXPECT_FALSE(list.Entry(4)->fdata.exists);
}

TEST_F(StatsListTest, SearchAndReplaceInFoldersOrNames) {
  TQMStatsList list;
  AddText(list, u"/old/corpus/a_old.txt");
  AddText(list, u"/old/corpus/b.txt");
  AddText(list, u"/Old/other/c.txt");
  // With true the shared folder names are changed and counted: /old/corpus serves two texts but
  // counts once, and /Old/other matches despite its capital. Both texts follow at once, since they
  // refer to the folder by index.
  EXPECT_EQ(list.DoAFilenameSearchAndReplace(u"/OLD/", u"/new/", true), 2) << "folders, not files";
  EXPECT_EQ(list.FullFileName(0), u"/new/corpus/a_old.txt");
  EXPECT_EQ(list.FullFileName(2), u"/new/other/c.txt");
  // With false only the short names are searched, and the result counts the texts changed.
  EXPECT_EQ(list.DoAFilenameSearchAndReplace(u"_old", u"", false), 1);
  EXPECT_EQ(list.FullFileName(0), u"/new/corpus/a.txt");
}

TEST_F(StatsListTest, TextsHandedToChosenTextsUntilOneFails) {
  TQMStatsList list;
  AddText(list, u"/corpus/a.txt");
  AddText(list, u"/corpus/b.txt");
  AddText(list, u"/corpus/c.txt");
  std::vector<std::string> added;
  EXPECT_TRUE(list.BuildQMFileDetails([&](const TChosenTextDetails& d, const std::string& folder) {
    added.push_back(folder + "/" + d.short_name);
    return true;
  }));
  EXPECT_EQ(added, (std::vector<std::string>{"/corpus/a.txt", "/corpus/b.txt", "/corpus/c.txt"}));
  int calls = 0;
  // The callback accepts the first text and refuses the second, so the third must not be offered.
  // An empty callback also gives false.
  EXPECT_FALSE(list.BuildQMFileDetails([&](const TChosenTextDetails&, const std::string&) { return ++calls < 2; }));
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(list.BuildQMFileDetails({}));
}

TEST_F(StatsListTest, ListStreamReadsBackEqual) {
  TQMStatsList list;
  AddText(list, u"/corpus/a.txt");
  AddText(list, u"/other/b \u00e9.txt", 300);
  list.Overall_stats = Record(ResourceText("_QMOverall"), 500, 90);
  TMemoryStream s;
  ASSERT_TRUE(list.SaveToStream(s));
  // Saving leaves the stream at its end, so it must be rewound before reading.
  ASSERT_TRUE(s.Seek(0));

  TQMStatsList read;
  // Reading must replace the old contents; this entry and its folder may not survive.
  AddText(read, u"/stale/x.txt");
  ASSERT_TRUE(read.ReadFromStream(s));
  EXPECT_GE(read.VersionNumber(), 11);
  ASSERT_EQ(read.Count(), 2);
  EXPECT_EQ(read.folderlist, list.folderlist);
  EXPECT_EQ(read.Overall_stats, list.Overall_stats);
  for (int32_t i = 0; i < 2; ++i) {
    // Entries are looked up by name, so the test does not depend on the order in which they come
    // back. Their folder_index can be compared because the folder lists are equal.
    const int32_t at = read.Find_WordStr(list.FullFileName(i), true);
    ASSERT_GE(at, 0) << i;
    EXPECT_EQ(read.Entry(at)->fdata, list.Entry(i)->fdata) << i;
  }
}

TEST_F(StatsListTest, ZeroBasisIsTakenFromTheSettings) {
  SetTokenLimit(777);
  TQMStatsList list;
  one_text_stats_rec r = Record(u"/corpus/a.txt", 10, 5);
  // A basis of 0 means that none was recorded. Reading puts in the current token limit, 777 here,
  // for the entry and the overall record alike.
  r.sttr_basis = 0;
  list.Add(std::make_unique<TStatsEntry>(r, list, false));
  list.Overall_stats.sttr_basis = 0;
  TMemoryStream s;
  ASSERT_TRUE(list.SaveToStream(s));
  ASSERT_TRUE(s.Seek(0));
  TQMStatsList read;
  ASSERT_TRUE(read.ReadFromStream(s));
  EXPECT_EQ(read.Overall_stats.sttr_basis, 777);
  EXPECT_EQ(read.Entry(0)->fdata.sttr_basis, 777);
}

// Returns the raw bytes, so line ends and single-byte letters are compared as written. A file that
// cannot be read gives a text of its own, which keeps it apart from an empty file.
std::string FileText(const std::string& path) {
  TMemoryStream bytes;
  if (!bytes.LoadFromFile(path)) return "(no file)";
  return std::string(bytes.Bytes().begin(), bytes.Bytes().end());
}

TEST_F(StatsListTest, TextFileListsEachWantedStatisticOfEachRecord) {
  // The vector is indexed by sort key, and a statistic whose heading is empty is left out of the
  // file.
  std::vector<std::u16string> headings(kStatsSortKeys);
  headings[stats_filename] = u"Text";
  headings[stats_tokens] = u"Tokens";
  headings[stats_type_token_ratio] = u"TTR";
  headings[stats_sentences] = u"Sentences";
  const std::string file = (scope.folder / "stats.txt").string();

  TQMStatsList two;
  AddText(two, u"/corpus/a.txt");
  AddText(two, u"/corpus/caf\u00e9.txt", 1234);
  two.Overall_stats = Record(u"Overall", 1434, 80);
  ASSERT_TRUE(two.SaveToTextFile(file, headings));
  // The ratios are rounded to two places: 100 * 80 / 1434 gives 5.58 and 100 * 50 / 1234 gives
  // 4.05. Whole numbers get a thousands separator, and the accented letter is written as the
  // single byte E9.
  EXPECT_EQ(FileText(file),
            "***************\r\n\tText:\tOverall\r\n***************\r\n"
            "\tTokens:\t1,444\r\n\tTTR:\t5.58\r\n\tSentences:\t10\r\n"
            "***************\r\n\t***** FILE 1\r\n\tText:\t/corpus/a.txt\r\n***************\r\n"
            "\tTokens:\t210\r\n\tTTR:\t25.00\r\n\tSentences:\t10\r\n"
            "***************\r\n\t***** FILE 2\r\n\tText:\t/corpus/caf\xe9.txt\r\n***************\r\n"
            "\tTokens:\t1,244\r\n\tTTR:\t4.05\r\n\tSentences:\t10\r\n");

  TQMStatsList one;
  AddText(one, u"/corpus/a.txt");
  ASSERT_EQ(one.OverallCount(), 0);
  ASSERT_TRUE(one.SaveToTextFile(file, headings));
  // A single text has no overall record above it, so its block comes without a file number.
  EXPECT_EQ(FileText(file),
            "***************\r\n\tText:\t/corpus/a.txt\r\n***************\r\n"
            "\tTokens:\t210\r\n\tTTR:\t25.00\r\n\tSentences:\t10\r\n");

  // With no heading at all there is nothing to write, and the call must fail before it creates a
  // file.
  EXPECT_FALSE(one.SaveToTextFile(file + ".none", std::vector<std::u16string>(kStatsSortKeys)));
  EXPECT_FALSE(fs::exists(file + ".none"));
  EXPECT_FALSE(one.SaveToTextFile((scope.folder / "no-such-folder" / "x.txt").string(), headings));
}

TEST_F(StatsListTest, StatisticsFileRoundTripAndRefusals) {
  TQMStatsList list;
  AddText(list, u"/corpus/a.txt");
  AddText(list, u"/corpus/b.txt");
  const std::string file = (scope.folder / "set.qst").string();
  ASSERT_TRUE(list.SaveToFile(file));

  TMemoryStream bytes;
  ASSERT_TRUE(bytes.LoadFromFile(file));
  TCheckSignature header;
  // The header is read first, as it stands at the start of the file and names both the tool and
  // the type of list.
  ASSERT_TRUE(ReadCheckSignature(bytes, header));
  EXPECT_EQ(header.tool_signature, CurrentSignature(tool_type::WordListTool));
  EXPECT_EQ(DiskFileType(header), list_type::Statistics);

  TQMStatsList read;
  ASSERT_TRUE(read.ReadFromFile(file));
  EXPECT_EQ(read.Count(), 2);

  // A header of another list type, and a file cut inside an entry.
  std::vector<uint8_t> foreign = bytes.Bytes();
  TMemoryStream other_header;
  TCheckSignature h;
  ASSERT_TRUE(DiskSignatureISOKForToolAndList(h, tool_type::WordListTool, list_type::WordList,
                                              TSignatureAccess::Write, other_header));
  // Only the first bytes are overwritten and the entries stay intact, so the refusal can come from
  // the header alone.
  std::copy(other_header.Bytes().begin(), other_header.Bytes().end(), foreign.begin());
  ASSERT_TRUE(TMemoryStream(foreign).SaveToFile(file + ".foreign"));
  EXPECT_FALSE(TQMStatsList().ReadFromFile(file + ".foreign"));

  std::vector<uint8_t> cut = bytes.Bytes();
  // The subtraction is unsigned, so the file must be longer than 400 bytes or the new size would
  // wrap to a huge number.
  cut.resize(cut.size() - 400);
  ASSERT_TRUE(TMemoryStream(cut).SaveToFile(file + ".cut"));
  EXPECT_FALSE(TQMStatsList().ReadFromFile(file + ".cut"));
  EXPECT_FALSE(TQMStatsList().ReadFromFile(file + ".missing"));
}

}  // namespace
}  // namespace qm::datamodel
