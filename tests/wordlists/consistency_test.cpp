// Detailed consistency across word lists: rows, the lists' relations, the
// filters, lists left out, and the list's stream.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>

#include <gtest/gtest.h>

#include "datamodel/progress.h"
#include "datamodel/standard_headings.h"
#include "platform/lemma/lemma_calls.h"
#include "platform/lemma/lemma_library.h"
#include "platform/rt/globals.h"
#include "platform/rt/utf.h"
#include "platform/zip/zip_writer.h"
#include "platform/toolhub/toolhub.h"
#include "tests/wordlists/index_test_support.h"
#include "wordlists/consistency_build.h"
#include "wordlists/wordlist_holder.h"
#include "wordlists/wordlist.h"

namespace qm::wordlists {
namespace {

// One row for ListOf: a word and how often it occurs in that list. The number of texts is not part
// of it, since ListOf gives 1 to all its rows.
struct TWordF {
  std::u16string word;
  int32_t f;
};

// Builds a word list in memory with its rows in the order given, unsorted, and with empty prefixes
// and suffixes. The caller owns the result.
std::unique_ptr<TQMWordList> ListOf(const std::vector<TWordF>& rows, bool unicode = true) {
  auto list = std::make_unique<TQMWordList>(datamodel::EntriesClassOf<TWordlistEntry>(), nullptr, 0,
                                            platform::list_type::WordList);
  // The list's mode and the mode its words are stored in come from the same flag, so they agree.
  // With false, the list differs from the fixture's other lists, which is what the test of a
  // left-out list relies on.
  list->SetUnicode(unicode);
  for (const TWordF& r : rows)
    list->AddEntry({1, r.f, datamodel::MakeStoredWord(r.word, unicode, 1252), datamodel::MakeStoredWord(u"", unicode, 1252),
                    datamodel::MakeStoredWord(u"", unicode, 1252)});
  return list;
}

// Three small lists whose figures are worked by hand throughout the tests: THE is in all three (5
// + 3 + 2 = 10), CAT in the first and third (2 + 7 = 9), DOG in the second alone (4). Changing a
// frequency here changes expected rows, relations, sort orders and shares in many tests at once.
class Consistency : public testing::IndexTest {
protected:
  // The minima go down to 1 before each test, so that no row is filtered out unless the test
  // raises them itself, and a value raised by one test does not reach the next.
  void SetUp() override {
    IndexTest::SetUp();
    SetMinima(1, 1);
    lists.push_back(ListOf({{u"THE", 5}, {u"CAT", 2}}));
    lists.push_back(ListOf({{u"THE", 3}, {u"DOG", 4}}));
    lists.push_back(ListOf({{u"THE", 2}, {u"CAT", 7}}));
  }

  // Reads the shared settings, changes the two minima and writes the whole record back, so the
  // other settings keep their values. Call it before constructing and building a list, as the
  // tests here do.
  static void SetMinima(int32_t total, int32_t in_lists) {
    platform::DetConsistSettings s;
    platform::GetDetailedConsistencySettings(s);
    s.SetMinTotalFrequency(total);
    s.SetMinLists(in_lists);
    platform::SetDetailedConsistencySettings(s);
  }

  // Compares the fixture's lists under the names one to four. A list's place in the vector decides
  // both its name and its column, and there are names for four lists at most; a fifth would index
  // past the array. A failed assertion here leaves this helper but not the calling test, which
  // goes on with whatever rows there are.
  void Build(TDetailedConsistencyList& list) {
    // The tree lives only as long as this call, while the rows it makes belong to the list the
    // caller passed in and are read after the tree is gone.
    TDetailedConsistencyTree tree(list, true);
    const char16_t* names[] = {u"one", u"two", u"three", u"four"};
    for (std::size_t i = 0; i < lists.size(); ++i) tree.AddWordList(names[i], *lists[i], 1033);
    ASSERT_TRUE(tree.MakeRows());
  }

  // Copies the rows into a map by word, so that tests can check a row without knowing the list's
  // order. Two rows with the same word would fall together into the later one, so the map's size
  // is a count of distinct words.
  static std::map<std::u16string, TDetailedConsistency_rec> Rows(const TDetailedConsistencyList& list) {
    std::map<std::u16string, TDetailedConsistency_rec> rows;
    for (int32_t i = 0; i < list.Count(); ++i) rows[list.Entry(i)->data.w.Wide()] = list.Entry(i)->data;
    return rows;
  }

  // Tests may replace or insert lists before calling Build, which reads them at that moment.
  std::vector<std::unique_ptr<TQMWordList>> lists;
};

TEST_F(Consistency, RowsAndRelationsOfThreeLists) {
  TDetailedConsistencyList list(0, 1252, 1033);
  Build(list);
  auto rows = Rows(list);
  ASSERT_EQ(rows.size(), 3u);
  // Frequencies stand in the order the lists were added, with 0 for a list that lacks the word, so
  // positions match across rows.
  EXPECT_EQ(rows[u"CAT"].freqs, (std::vector<int32_t>{2, 0, 7}));
  EXPECT_EQ(rows[u"CAT"].total, 9);
  // Columns count from 0 among the lists: CAT's largest frequency, 7, is in the third list, hence
  // 2.
  EXPECT_EQ(rows[u"CAT"].most_frequent_column, 2);
  EXPECT_EQ(rows[u"THE"].freqs, (std::vector<int32_t>{5, 3, 2}));
  EXPECT_EQ(rows[u"THE"].n_files, 3);
  EXPECT_EQ(rows[u"DOG"].most_frequent_column, 1);

  // THE is shared by every pair; CAT only by lists one and three.
  const TDetailedConsistencyRelationsList& relations = list.Relations();
  // Three lists make 3 × 2 / 2 = 3 pairs; a pair is held once, with the earlier list as its first
  // file.
  ASSERT_EQ(relations.Count(), 3);
  std::map<std::pair<std::u16string, std::u16string>, TInterFileRelation> byPair;
  for (int32_t i = 0; i < relations.Count(); ++i) {
    const TInterFileRelation& r = relations.Entry(i)->dcr_data;
    byPair[{r.file1_name, r.file2_name}] = r;
  }
  // The extra parentheses keep the macro from splitting its argument at the comma inside the
  // braces.
  EXPECT_EQ((byPair[{u"one", u"two"}].word_type_matches), 1);
  EXPECT_EQ((byPair[{u"one", u"three"}].word_type_matches), 2);
  EXPECT_EQ((byPair[{u"two", u"three"}].word_type_matches), 1);
  // The relation is twice the shared types over the sum of both lists' types: one and three share
  // 2 of 2 and 2, so 4 / 4 = 1; one and two share 1, so 2 / 4 = 0.5.
  EXPECT_FLOAT_EQ((byPair[{u"one", u"three"}].relation), 1.0f);
  EXPECT_FLOAT_EQ((byPair[{u"one", u"two"}].relation), 0.5f);

  // Per-list columns follow the standard headings.
  const int32_t first = datamodel::OfficialStandardNOfHeaders(platform::list_type::DetailedConsistency);
  // The row is searched for because this test does not fix the order after a build. The loop has
  // no bound of its own and relies on CAT being in the list, which the row checks above have
  // shown.
  int32_t catRow = 0;
  while (list.Entry(catRow)->data.w.Wide() != u"CAT") ++catRow;
  // Before any column totals are computed, a list's column gives the raw frequency, 7.
  // ColumnTotalsMakeSharesAndTheGridShowsThem shows the same cell as a share once they are.
  EXPECT_EQ(list.NumericalData(first + 2, catRow), 7.0f);
  EXPECT_TRUE(list.most_frequent);
  EXPECT_EQ(list.NumericalData(2, catRow), 9.0f);
  // A row index one past the last is answered with 1 instead of a total.
  EXPECT_EQ(list.NumericalData(2, list.Count()), 1.0f);
}

TEST_F(Consistency, CloudDataGiveWordsWithTheirTotals) {
  TDetailedConsistencyList list(0, 1252, 1033);
  Build(list);
  std::map<std::u16string, int32_t> cloud;
  for (int32_t i = 0; i < list.Count(); ++i) {
    // The list keeps its own place between calls: each call gives the next row, and source_num is
    // that row counted from 1. Mixing in other calls to it would shift the numbers checked here.
    const datamodel::TWordFreqAndSourceNum datum = list.GetNextCloudDatum();
    cloud[datum.word] = datum.weight;
    EXPECT_EQ(datum.source_num, i + 1);
  }
  EXPECT_EQ(cloud, (std::map<std::u16string, int32_t>{{u"CAT", 9}, {u"DOG", 4}, {u"THE", 10}}));
  // An empty word marks the end, so a caller can loop until it meets one.
  EXPECT_TRUE(list.GetNextCloudDatum().word.empty());
}

TEST_F(Consistency, RowsNeedEnoughListsAndFrequency) {
  // With at least two lists required, DOG goes because it is in one list, while CAT (two lists)
  // and THE (three) stay.
  SetMinima(1, 2);
  TDetailedConsistencyList list(0, 1252, 1033);
  Build(list);
  auto rows = Rows(list);
  EXPECT_FALSE(rows.contains(u"DOG"));
  EXPECT_EQ(rows.size(), 2u);

  // The minimum is inclusive: THE has a total of exactly 10 and stays, CAT with 9 goes. The list
  // minimum returns to 1 so that only the total decides.
  SetMinima(10, 1);
  TDetailedConsistencyList frequent(0, 1252, 1033);
  Build(frequent);
  rows = Rows(frequent);
  EXPECT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows.contains(u"THE"));
}

TEST_F(Consistency, AListInAnotherCharacterModeIsLeftOutWithoutAGap) {
  // Going in at the second place, the odd list takes the name two, and the former second and third
  // lists become three and four. Leaving it out must therefore close up a hole in the middle, not
  // just drop the last column.
  lists.insert(lists.begin() + 1, ListOf({{u"THE", 1}}, false));
  TDetailedConsistencyList list(0, 1252, 1033);
  Build(list);
  EXPECT_EQ(list.dudfiles, (std::vector<std::u16string>{u"two"}));
  EXPECT_EQ(list.NumberOfLists(), 3);
  EXPECT_EQ(list.Relations().Count(), 3);
  // A relation still pointing at the skipped list would show up as an empty first name.
  for (int32_t i = 0; i < list.Relations().Count(); ++i)
    EXPECT_FALSE(list.Relations().Entry(i)->dcr_data.file1_name.empty());
  // CAT's frequencies are the same as without the extra list: the later columns have moved up,
  // with no column of zeros for the skipped one.
  EXPECT_EQ(Rows(list)[u"CAT"].freqs, (std::vector<int32_t>{2, 0, 7}));
}

TEST_F(Consistency, SortsByWordTotalOrOneList) {
  TDetailedConsistencyList list(0, 1252, 1033);
  Build(list);
  auto words = [&] {
    std::vector<std::u16string> w;
    for (int32_t i = 0; i < list.Count(); ++i) w.push_back(list.Entry(i)->data.w.Wide());
    return w;
  };
  // Column 1 is the word, 2 the total, and 6 + n the frequency in list n counted from 0. For 6 + 1
  // the figures are DOG 4, THE 3, CAT 0; for 6 + 2 they are CAT 7, THE 2, DOG 0. The differing
  // orders show which list's column was used.
  const struct {
    int32_t column;
    bool ascending;
    std::vector<std::u16string> expected;
  } cases[] = {
      {1, false, {u"THE", u"DOG", u"CAT"}},
      {2, true, {u"DOG", u"CAT", u"THE"}},  // totals 4, 9, 10
      {6 + 1, false, {u"DOG", u"THE", u"CAT"}},
      {6 + 2, false, {u"CAT", u"THE", u"DOG"}},
  };
  for (const auto& c : cases) {
    // A heading's column number has to be turned into a sort key first; the direction is set
    // separately for the same level, and nothing moves until DoASort runs over the rows, first and
    // last included.
    list.SetSortLevel(0, list.IntegerToDCSort(c.column, 0));
    list.SetASortAscends(0, c.ascending);
    list.DoASort(-1, 0, list.Count() - 1, false);
    EXPECT_EQ(words(), c.expected) << c.column;
  }
}

// The per-list columns as a grid shows them: totals of each list, the
// cells as shares of those totals, the decimals of raw counts and of
// percentages, the word and the numbers of a row.
TEST_F(Consistency, ColumnTotalsMakeSharesAndTheGridShowsThem) {
  TDetailedConsistencyList list(0, 1252, 1033);
  Build(list);
  const int32_t first = datamodel::OfficialStandardNOfHeaders(platform::list_type::DetailedConsistency);
  // Build makes rows but not the headings this test needs, so the standard ones are added first
  // and one per list after them; the per-list headings then begin at first.
  for (const datamodel::grid_head_type32& h : datamodel::StandardGridHeadings(platform::list_type::DetailedConsistency))
    list.GridHeadings().AddOne(h);
  for (const char16_t* name : {u"one", u"two", u"three"}) {
    datamodel::grid_head_type32 h;
    h.caption = name;
    h.is_numeric = true;
    h.visible = true;
    // Taken before the heading is added, the count equals the index the heading is about to get.
    h.data_column = static_cast<int16_t>(list.GridHeadings().Count());
    list.GridHeadings().AddOne(h);
  }
  int32_t catRow = 0;
  while (list.Entry(catRow)->data.w.Wide() != u"CAT") ++catRow;
  EXPECT_EQ(list.DetailedConsistencyData(catRow).total, 9);
  // A row past the end gives a record with a total of 0.
  EXPECT_EQ(list.DetailedConsistencyData(list.Count()).total, 0);

  for (int pass = 0; pass < 2; ++pass) {  // the second sums the same frequencies
    list.ComputeColumnTotals(1);
    // The sums run down the columns: 5 + 2, 3 + 4 and 2 + 7.
    EXPECT_EQ(list.Column_totals, (std::vector<int32_t>{7, 7, 9})) << pass;
  }
  // Now that the totals exist, the cell that gave 7 gives its percentage of the third list: 700 /
  // 9, about 77.8.
  EXPECT_FLOAT_EQ(list.NumericalData(first + 2, catRow), 7 * 100.0f / 9);
  EXPECT_TRUE(list.has_col_totals);
  // Percentages are not switched on yet, so the column still shows no decimals.
  EXPECT_EQ(list.GridHeadings().GetHeading(first).decimals, 0);

  int32_t row = catRow + 1;  // grid rows count the heading row
  const datamodel::drawgrid_data_rec word = list.DrawgridDataRec(1, row, TDetailedConsistencyList::kGridKind, false);
  EXPECT_EQ(word.text, u"CAT");
  // The row is set again because it is handed over as a variable; the second call then does not
  // depend on what the first left in it.
  row = catRow + 1;
  const datamodel::drawgrid_data_rec share =
      list.DrawgridDataRec(first + 2, row, TDetailedConsistencyList::kGridKind, false);
  // The kind stays WholeNumber although the value has a fraction. How many decimals are shown is a
  // matter for the heading, checked below.
  EXPECT_EQ(share.data_kind, datamodel::TDataKind::WholeNumber);
  EXPECT_FLOAT_EQ(static_cast<float>(share.value), 7 * 100.0f / 9);

  list.DetConsistSettings.SetShowAsPercentages(true);
  // Changing the setting is followed by this call to bring the headings' decimals into line with
  // it; they go from 0 to 2.
  list.SetDecimalPlacesForRawOrPercent();
  for (int32_t c = first; c < first + 3; ++c) EXPECT_EQ(list.GridHeadings().GetHeading(c).decimals, 2) << c;
  EXPECT_EQ(list.GridHeadings().GetHeading(2).decimals, 0) << "the total is no per-list column";
}

TEST_F(Consistency, ThreeSortsAlphabeticalKindsAndAResortInALanguage) {
  // ADA is given the same total as DOG, 4, so that sorting by total leaves a tie for the second
  // level to settle.
  lists[1] = ListOf({{u"THE", 3}, {u"DOG", 4}, {u"ADA", 4}});
  TDetailedConsistencyList list(0, 1252, 1033);
  Build(list);
  auto words = [&] {
    std::vector<std::u16string> w;
    for (int32_t i = 0; i < list.Count(); ++i) w.push_back(list.Entry(i)->data.w.Wide());
    return w;
  };
  // Totals: ADA 4, CAT 9, DOG 4, THE 10.
  list.SetThreeSorts(alph_words, dc_total, dc_alphabetical, dc_alphabetical);
  // The first level is the total and the second the alphabet: ADA and DOG tie at 4 and fall in
  // alphabetical order, then come CAT with 9 and THE with 10.
  list.SetASortAscends(0, true);
  list.SetASortAscends(1, true);
  list.CompleteResort(1033, -1, 0, list.Count() - 1, false);
  EXPECT_EQ(words(), (std::vector<std::u16string>{u"ADA", u"DOG", u"CAT", u"THE"}));
  EXPECT_EQ(list.fcurrentsort[1], dc_alphabetical);

  list.SetThreeSorts(alph_reversed_words, dc_alphabetical, dc_total, dc_total);
  // Read from their last letters the words are ADA, EHT, GOD and TAC, which gives the order ADA,
  // THE, DOG, CAT.
  list.SetASortAscends(0, true);
  list.DoASort(-1, 0, list.Count() - 1, false);
  EXPECT_EQ(words(), (std::vector<std::u16string>{u"ADA", u"THE", u"DOG", u"CAT"}));  // by last letters
  EXPECT_EQ(list.fcurrentsort[0], dc_alphabetical);

  // The list is first put in descending order of total, with the reversed-word comparison still
  // set from above. To reach the expected order, EnsureAlphabeticalAscendingSort has to replace
  // the key, the direction and the kind of alphabetical comparison.
  list.SetSortLevel(0, dc_total);
  list.SetASortAscends(0, false);
  list.DoASort(-1, 0, list.Count() - 1, false);
  list.EnsureAlphabeticalAscendingSort();
  list.DoASort(-1, 0, list.Count() - 1, false);
  EXPECT_EQ(words(), (std::vector<std::u16string>{u"ADA", u"CAT", u"DOG", u"THE"}));
}

TEST_F(Consistency, TheRelationsSortByEachKey) {
  // The third word gives list two 3 types against 2 in the others, so that the sorts by a file's
  // total have something to tell apart.
  lists[1] = ListOf({{u"THE", 3}, {u"DOG", 4}, {u"ADA", 4}});
  TDetailedConsistencyList list(0, 1252, 1033);
  Build(list);
  TDetailedConsistencyRelationsList& relations = list.Relations();
  auto pairs = [&] {
    std::vector<std::u16string> p;
    for (int32_t i = 0; i < relations.Count(); ++i)
      p.push_back(relations.Entry(i)->dcr_data.file1_name + u"-" + relations.Entry(i)->dcr_data.file2_name);
    return p;
  };
  // Types: one 2, two 3, three 2. one-two share 1 (relation 0.4), one-three
  // 2 (1.0), two-three 1 (0.4).
  const struct {
    detailed_consistency_relations_sort_system key;
    bool ascending;
    detailed_consistency_relations_sort_system then;
    std::vector<std::u16string> expected;
  } cases[] = {
      {dcrss_relation, false, dcrss_file1_name, {u"one-three", u"one-two", u"two-three"}},
      {dcrss_word_matches, true, dcrss_file2_name, {u"two-three", u"one-two", u"one-three"}},
      {dcrss_file1_Total, false, dcrss_file2_name, {u"two-three", u"one-three", u"one-two"}},
      {dcrss_file2_total, true, dcrss_file1_name, {u"one-three", u"two-three", u"one-two"}},
      {dcrss_file1_name, true, dcrss_file2_name, {u"one-three", u"one-two", u"two-three"}},
      {dcrss_file2_name, false, dcrss_file1_name, {u"one-two", u"one-three", u"two-three"}},
  };
  // Every case has a tie that the second key settles. By relation, one-three (1.0) leads and the
  // two pairs at 0.4 follow by first name; by matches, the two pairs with 1 follow by second name,
  // where three comes before two.
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    relations.Set1Sort(0, c.key);
    relations.Set1Sort(1, c.then);
    relations.SetASortAscends(0, c.ascending);
    // The second level always ascends, so only the first level's direction varies between cases.
    relations.SetASortAscends(1, true);
    relations.DoASort(-1, 0, relations.Count() - 1, false);
    EXPECT_EQ(pairs(), c.expected);
    EXPECT_EQ(relations.fcurrentsort[0], c.key);
  }
}

// A saved word-list file of rows, its statistics (distinct and running
// words) and a note of its own.
std::string SavedWordList(const TQMWordList& rows, const std::filesystem::path& path, int32_t running_words) {
  T_WholeWordlistHolder holder(nullptr, nullptr, nullptr, platform::list_type::WordList, false, false, nullptr);
  holder.Words().SetUnicode(true);
  // The rows are added directly and no texts are processed, so the statistics a real word list
  // would have gathered are filled in by hand below.
  for (int32_t row = 0; row < rows.Count(); ++row) {
    const TWordlist_entry_rec& d = rows.Entry(row)->data;
    holder.Words().AddEntry({d.n_files, d.f, d.w, d.prefix, d.suffix});
  }
  // ListOf keeps the order it was given, such as THE before CAT, so the rows are put in
  // alphabetical order before saving.
  holder.Words().DoAlphabeticalAscendingSort();
  holder.Stats().SetOverallEntries(rows.Count());
  // The running words go into both the statistics and the settings, because the comparison's
  // result is checked for their sum in both places.
  holder.Stats().Overall_stats.tokens = running_words;
  holder.WordlistSettings.running_words = running_words;
  // Naming the file in its own note lets a test tell, once notes are merged, which lists
  // contributed.
  holder.AddNotes(0, u"", u"note of " + path.stem().u16string());
  // An EXPECT, because an ASSERT returns without a value and cannot be used in a function that
  // returns one.
  EXPECT_TRUE(holder.SaveToFile(path.string(), 0, 0));
  return path.string();
}

// Reads the file unchanged, without newline conversion; a file that cannot be opened gives an
// empty vector.
std::vector<uint8_t> BytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The holder compares saved lists, plain or in an archive (read in name
// order, an empty member passed over); what cannot be read is named and
// left out. The result is the holder's list of type 4, with a column per
// list named after it, the lists' statistics and notes merged, the name
// it suggests, and the progress of each list read.
TEST_F(Consistency, TheHolderComparesSavedListsAndTheListsInArchives) {
  // The running words 10, 20 and 30 add up to the 60 expected of the merged statistics.
  const std::string plain = SavedWordList(*lists[0], folder / "list1.lst", 10);
  const std::string zipped_two = SavedWordList(*lists[1], folder / "two.lst", 20);
  const std::string zipped_three = SavedWordList(*lists[2], folder / "three.lst", 30);
  const std::string archive = (folder / "more.zip").string();
  {
    // The block ends the writer's life before the archive is read.
    platform::TZipWriter zip;
    ASSERT_TRUE(zip.OpenArchive(archive));
    // Three goes in before two, while their folder names sort the other way. Columns in the order
    // two, three therefore show that members are read by name and not as they were added.
    ASSERT_TRUE(zip.AddFromMemory("b/three.lst", BytesOf(zipped_three), 0));
    ASSERT_TRUE(zip.AddFromMemory("a/two.lst", BytesOf(zipped_two), 0));
    ASSERT_TRUE(zip.AddFromMemory("c/empty.lst", {}, 0));
    ASSERT_TRUE(zip.CloseArchive());
  }
  const std::string junk = (folder / "junk.lst").string();
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // file is read.
  std::ofstream(junk) << "not a word list";
  const std::vector<std::string> files = {plain, junk, archive, (folder / "missing.lst").string()};

  std::map<std::u16string, int32_t> percentOfList;
  // The hook notes the overall percentage under the message shown at that moment; a later call
  // with the same message overwrites it, so the last value seen for a list remains.
  auto old_hook = platform::SetYieldHook([&] {
    const platform::TProgressParamsRec& p = datamodel::GlobalProgress().Params();
    percentOfList[p.LongMessage()] = p.OverallPercent();
  });
  T_WholeWordlistHolder holder(nullptr, nullptr, nullptr, platform::list_type::WordList, false, false, nullptr);
  const bool made = holder.MakeDetailedConsistencyList(files);
  // The old hook goes back before the result is asserted: the lambda refers to a local map, and an
  // early return would leave it installed after the map is gone.
  platform::SetYieldHook(std::move(old_hook));
  ASSERT_TRUE(made);
  EXPECT_FALSE(platform::Global_Busy_Dont_Show_Data);

  TDetailedConsistencyList& list = holder.DetailedConsistencyList();
  // The holder was constructed for a word list; a successful comparison changes its type.
  EXPECT_EQ(holder.ThisList(), platform::list_type::DetailedConsistency);
  EXPECT_EQ(list.dudfiles, (std::vector<std::u16string>{u"junk.lst", u"missing.lst"}));
  ASSERT_EQ(list.NumberOfLists(), 3);
  std::vector<std::u16string> words;
  for (int32_t i = 0; i < list.Count(); ++i) words.push_back(list.Entry(i)->data.w.Wide());
  EXPECT_EQ(words, (std::vector<std::u16string>{u"CAT", u"DOG", u"THE"})) << "sorted";
  EXPECT_EQ(Rows(list)[u"CAT"].freqs, (std::vector<int32_t>{2, 0, 7})) << "the archive's lists in name order";
  EXPECT_EQ(list.Relations().Entry(0)->dcr_data.file1_name, u"list1.lst");

  const int32_t first = datamodel::OfficialStandardNOfHeaders(platform::list_type::DetailedConsistency);
  ASSERT_EQ(list.GridHeadings().Count(), first + 3);
  EXPECT_EQ(list.GridHeadings().GetHeadingCaption(first), u"list1");
  EXPECT_EQ(list.GridHeadings().GetHeadingCaption(first + 1), u"two");
  EXPECT_EQ(list.GridHeadings().GetHeadingCaption(first + 2), u"three");

  // Five sources: the plain files that exist and the archive's three files.
  EXPECT_TRUE(std::regex_match(holder.SuggestedFilename(),
                               std::regex(folder.string() + R"(/consistency\(5_files\)[0-9]{8})")))
      << holder.SuggestedFilename();
  // Three lists were used, although the suggested name counts all five sources.
  EXPECT_EQ(holder.TotalTextsToProcess(), 3);
  // The lists' types are added up, not merged: THE counts three times, giving 6, although the
  // result has only 3 distinct words.
  EXPECT_EQ(holder.WordlistSettings.list_types, 2 + 2 + 2) << "the lists' distinct words";
  EXPECT_EQ(holder.WordlistSettings.running_words, 60);
  EXPECT_EQ(holder.Stats().Overall_stats.tokens, 60);

  const std::u16string notes = holder.MainNotes().Text();
  EXPECT_NE(notes.find(u"based on list1\r\ntwo\r\nthree"), std::u16string::npos) << platform::Utf16ToUtf8(notes);
  for (const char16_t* note : {u"note of list1", u"note of two", u"note of three"})
    EXPECT_NE(notes.find(note), std::u16string::npos) << platform::Utf16ToUtf8(note);

  // Each of the five sources is worth 20%, the unreadable one included: list1 is first, junk
  // second, two third (60), three fourth (80), and the empty member last.
  EXPECT_EQ(percentOfList[u"list1.lst"], 20);
  EXPECT_EQ(percentOfList[u"two.lst"], 60);
  EXPECT_EQ(percentOfList[u"three.lst"], 80);
  EXPECT_FALSE(percentOfList.contains(u"junk.lst"));

  // Saved as a file of its type and read back whole.
  const std::string saved = (folder / "made.lst").string();
  ASSERT_TRUE(holder.SaveToFile(saved, 0, 0));
  // The reading holder is constructed for the type that was saved.
  T_WholeWordlistHolder back(nullptr, nullptr, nullptr, platform::list_type::DetailedConsistency, false, false,
                             nullptr);
  ASSERT_TRUE(back.ReadWholeFromFile(saved, platform::current_tool_var));
  EXPECT_EQ(back.DetailedConsistencyList().NumberOfLists(), 3);
  EXPECT_EQ(Rows(back.DetailedConsistencyList())[u"CAT"].freqs, (std::vector<int32_t>{2, 0, 7}));
  EXPECT_EQ(back.DetailedConsistencyList().Relations().Count(), 3);
  EXPECT_EQ(back.MainNotes().Text(), notes);

  // With no readable list at all the call fails, and the holder keeps its word-list type and an
  // empty comparison.
  T_WholeWordlistHolder none(nullptr, nullptr, nullptr, platform::list_type::WordList, false, false, nullptr);
  EXPECT_FALSE(none.MakeDetailedConsistencyList({junk}));
  EXPECT_EQ(none.DetailedConsistencyList().Count(), 0);
  EXPECT_EQ(none.ThisList(), platform::list_type::WordList);
}

// With a stop list the words it names leave the list, and the statistics
// say how many types and running words went; a lemma list joins its forms
// under their head.
TEST_F(Consistency, StopAndLemmaListsCheckTheMadeList) {
  const std::vector<std::string> files = {SavedWordList(*lists[0], folder / "one.lst", 7),
                                          SavedWordList(*lists[1], folder / "two.lst", 7),
                                          SavedWordList(*lists[2], folder / "three.lst", 9)};
  const std::string stops = (folder / "stop.txt").string();
  // The entry is in lower case while the rows are in upper case, so THE leaves the list only if
  // the comparison disregards case.
  std::ofstream(stops) << "the\n";
  ASSERT_EQ(platform::LoadedOne(platform::current_tool_var, stops, platform::kStopList, 1033), 1);
  const std::string lemmas = (folder / "lemmas.txt").string();
  std::ofstream(lemmas) << "cat -> dog\n";
  ASSERT_GE(platform::LoadedOne(platform::current_tool_var, lemmas, platform::kLemmaList, 1033), 1);
  T_WholeWordlistHolder holder(nullptr, nullptr, nullptr, platform::list_type::WordList, true, true, nullptr);
  const bool made = holder.MakeDetailedConsistencyList(files);
  // The stop and lemma lists are loaded for the tool, not for this holder, so they are cleared
  // before the assertion; a failure then cannot leave them in force for later tests.
  platform::ClearOne(platform::current_tool_var, platform::kStopList);
  platform::ClearOne(platform::current_tool_var, platform::kLemmaList);
  ASSERT_TRUE(made);
  TDetailedConsistencyList& list = holder.DetailedConsistencyList();
  EXPECT_FALSE(Rows(list).contains(u"THE"));
  EXPECT_EQ(holder.Stats().Overall_stats.stoplist_types_removed, 1);
  // THE counts as one type removed, but its running words are summed over the lists: 5 + 3 + 2 =
  // 10.
  EXPECT_EQ(holder.Stats().Overall_stats.stoplist_tokens_removed, 5 + 3 + 2);
  int32_t cat = 0;
  while (list.Entry(cat)->data.w.Wide() != u"CAT") ++cat;
  EXPECT_EQ(list.NumericalData(4, cat), 1.0f) << "DOG joined under CAT";
}

TEST_F(Consistency, StreamRoundTripsWithSettingsAndRelations) {
  TDetailedConsistencyList list(0, 1252, 1033);
  Build(list);
  // This changes the list's own settings and not the shared ones, so the second list has to get
  // the value from the stream.
  list.DetConsistSettings.SetShowAsPercentages(true);
  platform::TMemoryStream stream;
  ASSERT_TRUE(list.SaveToStream(stream));
  // Saving leaves the stream at its end; reading has to start from the beginning.
  stream.Seek(0);
  TDetailedConsistencyList read(0, 1252, 1033);
  ASSERT_TRUE(read.ReadFromStream(stream));
  EXPECT_EQ(read.NumberOfLists(), 3);
  EXPECT_TRUE(read.DetConsistSettings.ShowAsPercentages());
  auto rows = Rows(read);
  EXPECT_EQ(rows[u"CAT"].freqs, (std::vector<int32_t>{2, 0, 7}));
  EXPECT_EQ(rows[u"CAT"].most_frequent_column, 2);
  ASSERT_EQ(read.Relations().Count(), 3);
  EXPECT_EQ(read.Relations().Entry(2)->dcr_data.file2_name, list.Relations().Entry(2)->dcr_data.file2_name);

  // A count of lists larger than the stream could hold is refused.
  std::vector<uint8_t> bytes = stream.Bytes();
  // The stream opens with the number of lists. Putting 268,435,456 there and leaving the rest as
  // saved means the count has to be checked against the data that follows before it is used for
  // sizing.
  platform::PutInt32At(bytes.data(), 0, 0x10000000);
  platform::TMemoryStream huge(bytes);
  TDetailedConsistencyList refused(0, 1252, 1033);
  EXPECT_FALSE(refused.ReadFromStream(huge));
}

}  // namespace
}  // namespace qm::wordlists
