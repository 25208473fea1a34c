// The word list and its rows: the frequency order and the frequency window,
// the texts of cells, the numbers of columns, sorting keys, word clouds and
// the list stream.
#include <gtest/gtest.h>

#include "platform/rt/stream.h"
#include "platform/rt/strings.h"
#include "platform/text/collation.h"
#include "tests/wordlists/wordlist_test_support.h"

namespace qm::wordlists::testing {
namespace {

using datamodel::TStoredWord;

// Each test gets a new holder and works on that holder's own word list. The list reads statistics
// and notes from its holder, so tests can set those and watch the list's results change.
class WordlistListTest : public WordlistTest {
protected:
  void SetUp() override {
    // The base set-up runs first so that whatever it prepares is in place when the holder is
    // created.
    WordlistTest::SetUp();
    holder = NewHolder();
  }
  TQMWordList& List() { return holder->Words(); }

  std::unique_ptr<T_WholeWordlistHolder> holder;
};

// FrequencyNums maps a rank to a row: element 0 is the row of the most frequent word. The rows
// themselves stay in alphabetical order.
TEST_F(WordlistListTest, FrequencyOrderIsByFrequencyThenRow) {
  Fill(List(), {{u"ALPHA", 5, 1}, {u"BETA", 9, 2}, {u"GAMMA", 9, 1}, {u"DELTA", 1, 1}});
  // Alphabetical rows: ALPHA 5, BETA 9, DELTA 1, GAMMA 9.
  EXPECT_EQ(List().FrequencyNums(), (std::vector<int32_t>{1, 3, 0, 2}));
  // In the frequency grid a position is a rank and is translated, here rank 0 to row 1 (BETA). In
  // the alphabetical grid position and row are the same.
  EXPECT_EQ(List().ConvertedForFrequency(0, TQMWordList::kFrequencyGridKind), 1);
  EXPECT_EQ(List().ConvertedForFrequency(0, TQMWordList::kAlphabeticalGridKind), 0);
  int32_t row = 3;
  // The row is passed by reference and rewritten. Rank 3 goes in, DELTA is found, and its actual
  // row 2 comes back for the caller to use.
  EXPECT_EQ(List().WordlistData(true, row).w.Wide(), u"DELTA");
  EXPECT_EQ(row, 2);
}

TEST_F(WordlistListTest, FrequencyOrderOfFrequentAndRareWordsIsByFrequencyThenRow) {
  // Frequencies on either side of where ordering by counting ends.
  Fill(List(), {{u"A", 4095, 1},
                {u"B", 4096, 1},
                {u"C", 1, 1},
                {u"D", 90000, 1},
                {u"E", 4096, 1},
                {u"F", 1, 1},
                {u"G", 4095, 1},
                {u"H", 0, 1}});
  // D leads with 90000, then B and E tie at 4096, A and G at 4095, and C and F at 1, each tie in
  // row order. H with frequency 0 still has its place at the end.
  EXPECT_EQ(List().FrequencyNums(), (std::vector<int32_t>{3, 1, 4, 0, 6, 2, 5, 7}));
}

TEST_F(WordlistListTest, FrequencyOrderFollowsRowsMovedByASort) {
  Fill(List(), {{u"ALPHA", 5, 1}, {u"BETA", 9, 2}, {u"DELTA", 1, 1}, {u"GAMMA", 7, 1}});
  // Asking for the order here makes sure one exists before the sort, so the test can tell a
  // renewed order from a stale one.
  ASSERT_EQ(List().FrequencyNums(), (std::vector<int32_t>{1, 3, 0, 2}));
  // Descending, the rows are GAMMA 7, DELTA 1, BETA 9, ALPHA 5: the order
  // made before still names every row once, but no longer by frequency.
  List().SetASortAscends(0, false);
  List().DoASort(-1, 0, List().Count() - 1, false);
  // After the sort BETA 9 is row 2, GAMMA 7 row 0, ALPHA 5 row 3 and DELTA 1 row 1.
  EXPECT_EQ(List().FrequencyNums(), (std::vector<int32_t>{2, 0, 3, 1}));
}

TEST_F(WordlistListTest, FrequencyWindowShowsTheMostFrequentWordFirst) {
  Fill(List(), {{u"AARDVARK", 1, 1}, {u"THE", 40, 3}, {u"ZEBRA", 2, 1}});
  // The entry is just a way in. The row argument and the list's current grid kind decide which
  // word is returned, so one entry can answer for all rows.
  TWordlistEntry* any = List().Entry(0);
  // The grid kind is state of the whole list, so it has to be set before cells are read and
  // changes what the same row number means.
  List().SetCurrentGridKind(TQMWordList::kFrequencyGridKind);
  EXPECT_EQ(any->GetAWordAsString(0, 1, true), u"THE");
  EXPECT_EQ(any->GetAWordAsString(0, 2, true), u"40");
  EXPECT_EQ(any->GetAWordAsString(2, 1, true), u"AARDVARK");
  // A row outside the order reads as empty.
  EXPECT_EQ(any->GetAWordAsString(3, 1, true), u"");
  List().SetCurrentGridKind(TQMWordList::kAlphabeticalGridKind);
  EXPECT_EQ(any->GetAWordAsString(0, 1, true), u"AARDVARK");
  EXPECT_EQ(any->GetAWordAsString(0, 4, true), u"1");
}

TEST_F(WordlistListTest, WordColumnShowsOnlyWhatFollowsTheTagEnd) {
  // The literal is split because a hex escape takes in every hex digit that follows: written as
  // one string, the c and a of cat would become part of \x18.
  Fill(List(), {{u"<b>\x18" u"cat", 1, 1}});
  EXPECT_EQ(List().Entry(0)->GetAWordAsString(0, 1, true), u"cat");
}

TEST_F(WordlistListTest, SettingCellsChangesTheRow) {
  Fill(List(), {{u"CAT", 1, 1}});
  TWordlistEntry* e = List().Entry(0);
  // Column 2 is the frequency, column 4 the number of texts and column 1 the word. Text given for
  // a number column is converted, so u"17" is stored as 17.
  e->SetAWordAsString(0, 2, u"17", true);
  e->SetAWordAsString(0, 4, u"x3", true);  // not a number: kept
  e->SetAWordAsString(0, 1, u"DOG", true);
  e->SetAPrefixAsString(0, 1, u"<n>", true);
  EXPECT_EQ(e->data.f, 17);
  EXPECT_EQ(e->data.n_files, 1);
  EXPECT_EQ(e->data.w.Wide(), u"DOG");
  EXPECT_EQ(e->GetAPrefixAsString(0, 1, true), u"<n>");
  // The tag belongs to the word column, so other columns have an empty prefix even though the row
  // has a tag.
  EXPECT_EQ(e->GetAPrefixAsString(0, 2, true), u"");
}

TEST_F(WordlistListTest, ColumnNumbersUseTheHoldersStatistics) {
  Fill(List(), {{u"A", 5, 2}, {u"B", 15, 4}});
  // The total is set by hand and needn't agree with the 20 words in the list, which shows that
  // percentages use the holder's statistics.
  holder->Stats().Overall_stats.tokens = 200;
  // Column 0 is the row number as the user sees it, from 1, so row 1 reads as 2.
  EXPECT_FLOAT_EQ(List().NumericalData(0, 1), 2);
  EXPECT_FLOAT_EQ(List().NumericalData(2, 1), 15);
  // 15 of 200 tokens is 7.5 per cent.
  EXPECT_FLOAT_EQ(List().NumericalData(3, 1), 7.5f);
  EXPECT_FLOAT_EQ(List().NumericalData(4, 1), 4);
  // Without texts in the statistics list the percentage is the count.
  EXPECT_FLOAT_EQ(List().NumericalData(5, 1), 4);
  EXPECT_EQ(List().ComputedCurrentTokens(), 20);
  EXPECT_EQ(List().CorrectFreq(1, true), 15);
  holder->Stats().Overall_stats.tokens = 0;
  // With no tokens there is nothing to divide by, and the column gives the plain frequency of 15.
  EXPECT_FLOAT_EQ(List().NumericalData(3, 1), 15);
}

TEST_F(WordlistListTest, GridCellsShowTheWordItsTagAndItsNumbers) {
  Fill(List(), {{u"CAT", 2, 1, u"<n>"}, {u"THE", 9, 2}});
  // tags_treatment is the shared text setting, and the remaining fields are the cell asked for and
  // the answer expected. A word cell answers in text and a number cell in value, so the other of
  // the two stays empty or 0.
  struct TCase {
    const char* what;
    uint8_t tags_treatment;
    datamodel::grid_alternatives grid;
    int32_t column;
    std::u16string text;
    std::u16string prefix;
    bool has_prefix;
    float value;
  };
  // The first data row depends on the grid: CAT with 2 alphabetically, THE with 9 by frequency.
  // With tags ignored the prefix is still delivered, but has_prefix is false.
  const TCase cases[] = {
      {"word with its tag", 1, TQMWordList::kAlphabeticalGridKind, 1, u"CAT", u"<n>", true, 0},
      {"tags ignored", 0, TQMWordList::kAlphabeticalGridKind, 1, u"CAT", u"<n>", false, 0},
      {"a list of tags shows the tag", 2, TQMWordList::kAlphabeticalGridKind, 1, u"<n>", u"", false, 0},
      {"frequency window word", 0, TQMWordList::kFrequencyGridKind, 1, u"THE", u"", false, 0},
      {"frequency window number", 0, TQMWordList::kFrequencyGridKind, 2, u"", u"", false, 9},
      {"alphabetical number", 0, TQMWordList::kAlphabeticalGridKind, 2, u"", u"", false, 2},
  };
  for (const TCase& c : cases) {
    platform::textsett_rec32 shared;
    platform::GetTextSettings(shared);
    shared.SetTagsTreatment(c.tags_treatment);
    // The settings are shared, so they are installed for each case before its cell is read.
    platform::SetTextSettings(shared);
    int32_t row = 1;  // the first data row; the heading is row 0
    const datamodel::drawgrid_data_rec cell = List().DrawgridDataRec(c.column, row, c.grid, false);
    EXPECT_EQ(cell.text, c.text) << c.what;
    EXPECT_EQ(cell.prefix, c.prefix) << c.what;
    EXPECT_EQ(cell.has_prefix, c.has_prefix) << c.what;
    EXPECT_FLOAT_EQ(cell.value, c.value) << c.what;
    // The row comes back as the list row behind the cell. Display row 1 is position 0, which is
    // row 0 alphabetically and row 1 (THE) by frequency.
    EXPECT_EQ(row, c.grid == TQMWordList::kFrequencyGridKind ? 1 : 0) << c.what;
  }
}

TEST_F(WordlistListTest, CloudDataEndsWithZerosAndStillAdvances) {
  Fill(List(), {{u"A", 5, 1}, {u"B", 9, 1}});
  List().SetCurrentGridKind(TQMWordList::kFrequencyGridKind);
  // This counter is the place reached in the cloud. Each call to GetNextCloudDatum reads there and
  // moves it on, so a new cloud starts by setting it to 0.
  List().nextWordCloudNum = 0;
  const datamodel::TWordFreqAndSourceNum first = List().GetNextCloudDatum();
  EXPECT_EQ(first.word, u"B");
  EXPECT_EQ(first.weight, 9);
  // The source number is the word's row in the list, 1 for B, and not its rank, which is 0.
  EXPECT_EQ(first.source_num, 1);
  List().GetNextCloudDatum();
  // Two words are used up, so the third call gets an empty word of weight 0, which tells the
  // caller that the data has ended.
  const datamodel::TWordFreqAndSourceNum past = List().GetNextCloudDatum();
  EXPECT_EQ(past.word, u"");
  EXPECT_EQ(past.weight, 0);
  EXPECT_EQ(List().nextWordCloudNum, 3);
}

TEST_F(WordlistListTest, SortKeysOrderTheRows) {
  struct TCase {
    wordlist_sort_system key;
    bool ascending;
    std::vector<std::u16string> words;
  };
  const TCase cases[] = {
      {wordlist_alphabetical, true, {u"APPLE", u"CAB", u"ZOO"}},
      {wordlist_alphabetical, false, {u"ZOO", u"CAB", u"APPLE"}},
      {wordlist_word_length, true, {u"CAB", u"ZOO", u"APPLE"}},
      {wordlist_reverse_alphabetical, true, {u"CAB", u"APPLE", u"ZOO"}},  // BAC, ELPPA, OOZ
      {wordlist_consistency, false, {u"CAB", u"ZOO", u"APPLE"}},
  };
  for (const TCase& c : cases) {
    auto h = NewHolder();
    // The final false leaves the rows unsorted, so the order tested comes from DoASort. Frequency
    // and number of texts are chosen to disagree: by texts the descending order is CAB, ZOO,
    // APPLE, while by frequency APPLE would come second.
    Fill(h->Words(), {{u"ZOO", 1, 2}, {u"APPLE", 2, 1}, {u"CAB", 3, 3}}, false);
    h->Words().SetSortLevel(0, c.key);
    h->Words().SetASortAscends(0, c.ascending);
    // CAB and ZOO are both three letters long, so without a second level their order would be left
    // open.
    if (c.key == wordlist_word_length) {
      // Equal lengths keep an alphabetical second level.
      h->Words().SetSortLevel(1, wordlist_alphabetical);
      h->Words().SetASortAscends(1, true);
    }
    // The range ends on the last row itself, hence Count() - 1.
    h->Words().DoASort(-1, 0, h->Words().Count() - 1, false);
    std::vector<std::u16string> words;
    for (const TRow& r : RowsOf(h->Words())) words.push_back(r.word);
    EXPECT_EQ(words, c.words) << "key " << int(c.key) << (c.ascending ? " ascending" : " descending");
  }
}

// A long list is sorted through collation keys made once per row; every
// neighbouring pair must then be in the order the word comparison gives,
// with or without case (where words of different case collate alike), in
// 8-bit and in UTF-16 lists, tagged rows too, either way round.
TEST_F(WordlistListTest, ALongListSortsInTheOrderOfTheWordComparison) {
  // The stems are close neighbours that differ in case, accent, apostrophe, hyphen or ligature,
  // where a sort key and a direct comparison are most likely to disagree.
  const std::u16string stems[] = {u"apple", u"Apple", u"APPLE", u"\u00e9t\u00e9", u"ete", u"\u00c9T\u00c9",
                                  u"don't", u"dont", u"well-known", u"wellknown", u"co-op", u"coop",
                                  u"\u00e6ther", u"zebra", u"Zebra", u"na\u00efve", u"naive", u"a"};
  std::vector<TRow> rows;
  // Twelve rounds over 18 stems give 216 rows. Odd rounds add an s, each pair of rounds adds one
  // more x, and every third round is tagged, so round 3 turns "apple" into a tagged "applesx".
  for (int round = 0; round < 12; ++round)
    for (const std::u16string& stem : stems)
      rows.push_back({stem + (round % 2 ? u"s" : u"") + std::u16string(round / 2, u'x'), 1, 1,
                      round % 3 == 0 ? u"<b>" : u""});
  // The sort flags are global and changed for each combination, so the value found here is put
  // back after the loops.
  const uint32_t default_sort = platform::my_default_sort;
  for (const bool unicode : {true, false}) {
    for (const uint32_t flags : {0u, platform::kCompareIgnoreCase}) {
      for (const bool ascending : {true, false}) {
        platform::my_default_sort = flags;
        auto h = NewHolder();
        TQMWordList& list = h->Words();
        // The width is set before rows are added, because words are stored in the list's own width
        // as they go in.
        list.SetCodepageAndUnicode(unicode, 1252);
        for (const TRow& r : rows)
          list.AddEntry({r.n_files, r.f, TStoredWord(r.word), TStoredWord(r.prefix), TStoredWord(std::u16string())});
        list.SetSortLevel(0, wordlist_alphabetical);
        list.SetASortAscends(0, ascending);
        list.DoASort(-1, 0, list.Count() - 1, false);
        ASSERT_EQ(list.Count(), static_cast<int32_t>(rows.size()));
        for (int32_t i = 1; i < list.Count(); ++i) {
          const TWordlist_entry_rec& a = list.Entry(i - 1)->data;
          const TWordlist_entry_rec& b = list.Entry(i)->data;
          // The expected order comes from comparing the stored words directly, and from the tags
          // where the words are equal. It doesn't depend on the collation keys used by the sort.
          int order = list.comparefunct(list.LCID(), a.w, b.w);
          if (order == 0) order = list.comparefunct(list.LCID(), a.prefix, b.prefix);
          // Zero is accepted, since with case ignored neighbours such as Apple and APPLE may count
          // as equal. For a descending list the sign is turned round.
          EXPECT_LE(ascending ? order : -order, 0)
              << (unicode ? "UTF-16" : "8-bit") << " flags " << flags << (ascending ? " ascending" : " descending")
              << " row " << i;
        }
      }
    }
  }
  platform::my_default_sort = default_sort;
}

TEST_F(WordlistListTest, UTF16WordsAddedToAn8BitListAreStoredIn8Bit) {
  // The list has to be 8-bit before the first word arrives, so that the UTF-16 words below are
  // converted on being added.
  List().SetCodepageAndUnicode(false, 1252);
  for (const char16_t* word : {u"zo\u00e9", u"cab", u"apple"})
    List().AddEntry({1, 1, datamodel::TStoredWord(std::u16string(word)), {}, {}});
  for (int32_t i = 0; i < List().Count(); ++i) EXPECT_FALSE(List().Entry(i)->data.w.IsUnicode());
  // Words of the other width would all compare equal and never sort.
  List().DoAlphabeticalAscendingSort();
  std::vector<std::u16string> words;
  for (const TRow& r : RowsOf(List())) words.push_back(r.word);
  // The é survives the change of width, and "zoé" sorts last as it should.
  EXPECT_EQ(words, (std::vector<std::u16string>{u"apple", u"cab", u"zo\u00e9"}));
}

TEST_F(WordlistListTest, CustomSortStringsReplaceTheAlphabeticalKey) {
  // The strings are set before Fill, whose sort then uses them: words with z come first, then a,
  // then c. The lower-case strings match the upper-case words.
  List().SetCustomSorting(u"z, a, c");
  Fill(List(), {{u"APPLE", 1, 1}, {u"CAB", 1, 1}, {u"ZOO", 1, 1}});
  EXPECT_EQ(List().CurrentSortAt(0), wordlist_customstringsort);
  EXPECT_EQ(RowsOf(List())[0].word, u"ZOO");
  EXPECT_EQ(RowsOf(List())[2].word, u"CAB");
}

TEST_F(WordlistListTest, FindsAWordByWordAndAffixes) {
  Fill(List(), {{u"CAT", 1, 1}, {u"DOG", 1, 1, u"<n>"}, {u"DOG", 2, 1}, {u"EMU", 1, 1}});
  // The rows sort as CAT, DOG, DOG, EMU, so EMU is row 3.
  EXPECT_EQ(List().Find_Word(TStoredWord(std::u16string(u"EMU"))), 3);
  // The arguments are word, suffix and prefix, in that order. Two rows hold DOG, and the prefix
  // picks out the tagged one.
  const int32_t found =
      List().Find_Word(TStoredWord(std::u16string(u"DOG")), TStoredWord(std::u16string()), TStoredWord(std::u16string(u"<n>")));
  // The result is asserted because it is used as a row number next, and a missing word gives -1.
  ASSERT_GE(found, 0);
  EXPECT_EQ(List().Entry(found)->data.prefix.Wide(), u"<n>");
  EXPECT_EQ(List().Find_Word(TStoredWord(std::u16string(u"YAK"))), -1);
}

TEST_F(WordlistListTest, AnImportedListGivesItsStatisticsAndNotes) {
  using TLines = std::vector<TWordAndFrequency>;
  // 10 + 2 + 4 = 16. The empty word is left out together with its frequency of 3.
  const int32_t total = List().ImportDataFromStringList(TLines{{u"THE", 10}, {u"", 3}, {u"CAT", 2}, {u"ELEPHANT", 4}}, 0);
  EXPECT_EQ(total, 16);
  // An imported list has no texts behind it, so the number of texts is 0 in each row.
  EXPECT_EQ(RowsOf(List()), (std::vector<TRow>{{u"CAT", 2, 0}, {u"ELEPHANT", 4, 0}, {u"THE", 10, 0}}));
  const datamodel::one_text_stats_rec& overall = holder->Stats().Overall_stats;
  // Lengths are counted by frequency: THE 10 and CAT 2 give 12 words of three letters.
  EXPECT_EQ(overall.word_lengths[3], 12);
  EXPECT_EQ(overall.word_lengths[8], 4);
  // (10 * 3 + 2 * 3 + 4 * 8) / 16 = 68 / 16 = 4.25.
  EXPECT_FLOAT_EQ(overall.tokens_used.mean, 68.0f / 16);  // lengths weighted by frequency
  EXPECT_EQ(overall.types, 3);
  EXPECT_EQ(overall.filename, u"imported");
  ASSERT_EQ(holder->MainNotes().Count(), 2);
  EXPECT_NE(holder->MainNotes()[0].find(u"word list imported by"), std::u16string::npos);
  // A total passed by the caller takes precedence over the sum of the frequencies, which would be
  // 1 here.
  EXPECT_EQ(List().ImportDataFromStringList(TLines{{u"ONE", 1}}, 1000), 1000);
}

// ---- Entries in the stream -----------------------------------------------------------------

TEST_F(WordlistListTest, EntriesOfOldListsCarryTheWordAlone) {
  List().SetUnicode(true);
  platform::TMemoryStream s;
  // The number of texts is written first and the frequency second, followed by the word, its
  // prefix and its suffix.
  platform::WriteInt32(s, 2);
  platform::WriteInt32(s, 7);
  platform::WriteUnknownLengthPointer(s, std::u16string(u"OLD"));
  platform::WriteUnknownLengthPointer(s, std::u16string(u"<tag>"));
  platform::WriteUnknownLengthPointer(s, std::u16string());
  struct TCase {
    int32_t version;
    std::u16string prefix;
    bool has_affixes;
  };
  // The same bytes are read under both versions. Version 10 stops after the word and leaves the
  // affixes unread, while version 11 goes on to take the tag.
  for (const TCase& c : {TCase{10, u"", false}, TCase{11, u"<tag>", true}}) {
    // Reading an entry with affixes sets this flag on the list, so it is cleared for each case.
    List().StoredListInfo.data.has_affixes = false;
    List().SetVersionNumber(c.version);
    s.Seek(0);
    TWordlistEntry e(&List(), true);
    ASSERT_TRUE(e.ReadFromStream(s, true)) << c.version;
    EXPECT_EQ(e.data.w.Wide(), u"OLD");
    EXPECT_EQ(e.data.f, 7);
    EXPECT_EQ(e.data.n_files, 2);
    EXPECT_EQ(e.data.prefix.Wide(), c.prefix);
    // Even without affixes in the stream the suffix is an empty word and not a null one, so later
    // code can compare it like any other.
    EXPECT_FALSE(e.data.suffix.IsNull());
    EXPECT_EQ(List().StoredListInfo.data.has_affixes, c.has_affixes);
    // Reading an entry also raises the list's highest frequency.
    EXPECT_EQ(List().highest_frequency, 7);
  }
}

TEST_F(WordlistListTest, ShortEntriesAreRefused) {
  List().SetVersionNumber(21);
  platform::TMemoryStream s;
  TWordlistEntry whole(&List(), false);
  whole.data = {3, 4, TStoredWord(std::string("word")), TStoredWord(std::string("p")), TStoredWord(std::string())};
  ASSERT_TRUE(whole.SaveToStream(s, false));
  const std::vector<uint8_t> bytes = s.Bytes();
  // Each shorter length is tried, from no bytes to one byte missing, so the cut falls inside every
  // field in turn.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    platform::TMemoryStream part(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
    TWordlistEntry e(&List(), false);
    EXPECT_FALSE(e.ReadFromStream(part, false)) << cut;
    // A refused entry keeps frequency 0 even when the cut comes after the bytes of the frequency,
    // so no half-read row is left behind.
    EXPECT_EQ(e.data.f, 0) << cut;
  }
}

// ---- The list stream -------------------------------------------------------------------------

class WordlistStreamTest : public WordlistListTest {
protected:
  // EXPECT is used since the function returns the bytes. After a failed save the caller gets
  // whatever had been written.
  std::vector<uint8_t> Saved() {
    platform::TMemoryStream s;
    EXPECT_TRUE(List().SaveToStream(s));
    return s.Bytes();
  }
};

TEST_F(WordlistStreamTest, ReadsBackWhatItWrote) {
  Fill(List(), {{u"CAT", 3, 2}, {u"DOG", 1, 1, u"<n>"}, {u"ÉTÉ", 9, 4}});
  platform::TMemoryStream s(Saved());
  auto other = NewHolder();
  ASSERT_TRUE(other->Words().ReadFromStream(s));
  // The reader must use up exactly what the writer produced, or data stored after the list would
  // be read from the wrong place.
  EXPECT_TRUE(s.AtEnd());
  EXPECT_EQ(RowsOf(other->Words()), RowsOf(List()));
  EXPECT_EQ(other->Words().FrequencyNums(), List().FrequencyNums());
  EXPECT_TRUE(other->Words().OperatingInUnicode());
  EXPECT_FALSE(other->Words().Modified());
  EXPECT_GE(other->Words().VersionNumber(), 21);
}

TEST_F(WordlistStreamTest, RowsAddedWithoutASortGetTheirOrderBeforeWriting) {
  // The final false skips the sort, so SaveToStream has to work out the frequency order itself.
  Fill(List(), {{u"CAT", 3, 1}, {u"DOG", 8, 1}}, false);
  platform::TMemoryStream s(Saved());
  auto other = NewHolder();
  ASSERT_TRUE(other->Words().ReadFromStream(s));
  // DOG with 8 is row 1 and comes first, though it was added second.
  EXPECT_EQ(other->Words().FrequencyNums(), (std::vector<int32_t>{1, 0}));
}

TEST_F(WordlistStreamTest, AnOrderThatDoesNotFitTheRowsIsRebuilt) {
  Fill(List(), {{u"CAT", 3, 1}, {u"DOG", 8, 1}, {u"EMU", 5, 1}});
  struct TCase {
    const char* what;
    int32_t n;
    std::vector<int32_t> order;
  };
  const TCase cases[] = {
      {"count differs", 2, {0, 1}},
      {"row out of range", 3, {0, 7, 1}},
      {"row repeated", 3, {1, 1, 2}},
  };
  // The saved bytes begin with one byte, then a four-byte count and four bytes for each row of the
  // order. Three rows make 5 + 3 * 4 = 17 bytes to replace.
  std::vector<uint8_t> bytes = Saved();
  for (const TCase& c : cases) {
    platform::TMemoryStream s;
    platform::WriteByte(s, 0);
    // The count and the numbers that follow agree with each other in every case, so the rows still
    // begin where the reader expects them and the order alone is at fault.
    platform::WriteInt32(s, c.n);
    for (int32_t row : c.order) platform::WriteInt32(s, row);
    // The rows' part of the stream follows the order.
    s.Write(bytes.data() + 5 + 3 * 4, bytes.size() - 5 - 3 * 4);
    s.Seek(0);
    auto other = NewHolder();
    ASSERT_TRUE(other->Words().ReadFromStream(s)) << c.what;
    // The reader drops the bad order and makes its own from the rows: DOG 8 is row 1, EMU 5 row 2
    // and CAT 3 row 0.
    EXPECT_EQ(other->Words().FrequencyNums(), (std::vector<int32_t>{1, 2, 0})) << c.what;
  }
}

TEST_F(WordlistStreamTest, TruncatedStreamsAreRefused) {
  Fill(List(), {{u"CAT", 3, 1}, {u"DOG", 8, 1}});
  const std::vector<uint8_t> bytes = Saved();
  // Cutting at every length, the empty stream included, covers the order, the rows and whatever
  // follows them.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    platform::TMemoryStream s(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
    auto other = NewHolder();
    EXPECT_FALSE(other->Words().ReadFromStream(s)) << "cut at " << cut;
  }
}

TEST_F(WordlistStreamTest, AHugeOrderCountIsRefusedBeforeAllocating) {
  platform::TMemoryStream s;
  platform::WriteByte(s, 0);
  // At four bytes a row this count asks for about 8 GB, while the stream ends right after it. The
  // reader has to weigh the count against what is left before it makes room.
  platform::WriteInt32(s, 0x7FFFFFFF);
  s.Seek(0);
  EXPECT_FALSE(List().ReadFromStream(s));
}

}  // namespace
}  // namespace qm::wordlists::testing
