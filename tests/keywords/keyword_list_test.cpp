// The key-word list: its stream in both character modes, refused when cut
// short, the text counts of old lists, the sort keys, the numbers of its
// columns, cloud data and lemma lines.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "datamodel/stats_entry.h"
#include "keywords/kw_keyness.h"
#include "tests/keywords/kw_test_support.h"

namespace qm::keywords::testing {
namespace {

// Adds one text to the list's statistics. The number of these rows is what the old-version tests
// vary.
void AddStatsRow(TKeyWordList& list, const std::u16string& name) {
  datamodel::one_text_stats_rec r;
  r.filename = name;
  r.tokens = 100;
  list.Stats().Add(std::make_unique<datamodel::TStatsEntry>(r, list.Stats(), false));
}

// The parameter is the character mode: true for Unicode, false for eight-bit.
class KeyWordListStreamTest : public KeywordsTest, public ::testing::WithParamInterface<bool> {
protected:
  std::unique_ptr<TKeyWordList> FilledList() {
    auto list = NewList(GetParam());
    // A row gives the word, its frequency in the text and in the reference, keyness, number of
    // texts and two affixes. The keyness values are exact in binary, so they can be compared for
    // equality after a round trip, and ÉTÉ puts letters outside ASCII through both modes.
    Fill(*list, {{u"CAT", 12, 3, 25.5f, 2}, {u"DOG", 4, 90, -7.25f, 1, u"<n>", u"s"}, {u"ÉTÉ", 5, 1, 11.0f, 3}});
    // Bytes 0 and 31 get different non-zero values, so a block that is dropped, shifted or cut
    // short in the stream shows up in the comparison.
    list->Entry(0)->data.keyness_extra[0] = 0xAB;
    list->Entry(0)->data.keyness_extra[31] = 0xCD;
    list->Settings.SetTextTokens(1000);
    AddStatsRow(*list, u"/texts/one.txt");
    return list;
  }
};

TEST_P(KeyWordListStreamTest, WrittenAndReadBackEqual) {
  auto list = FilledList();
  list->SetSortLevel(0, kws_keyness);
  platform::TMemoryStream s;
  ASSERT_TRUE(list->SaveToStream(s));
  ASSERT_TRUE(s.Seek(0));

  // The list read into starts in the opposite mode, so the right mode at the end can only have
  // come from the stream.
  auto back = NewList(!GetParam());
  ASSERT_TRUE(back->ReadFromStream(s));
  // The reader must use up exactly what the writer wrote; bytes left over would be taken for the
  // start of whatever is stored next.
  EXPECT_TRUE(s.AtEnd());
  EXPECT_EQ(back->OperatingInUnicode(), GetParam());
  EXPECT_EQ(back->CurrentSortAt(0), kws_keyness);
  ASSERT_EQ(back->Count(), list->Count());
  for (int32_t row = 0; row < list->Count(); ++row) {
    const TKeyword_entry_rec& a = list->Entry(row)->data;
    const TKeyword_entry_rec& b = back->Entry(row)->data;
    EXPECT_EQ(b.freq_text, a.freq_text);
    EXPECT_EQ(b.freq_ref, a.freq_ref);
    EXPECT_EQ(b.keyness, a.keyness);
    EXPECT_EQ(b.n_files, a.n_files);
    EXPECT_EQ(b.keyness_extra, a.keyness_extra);
    EXPECT_EQ(b.word, a.word);
    EXPECT_EQ(b.prefix, a.prefix);
    EXPECT_EQ(b.suffix, a.suffix);
  }
  EXPECT_EQ(back->WordOfRow(2), u"ÉTÉ");
  // Only DOG has affixes, and one such row is enough to set this for the whole list.
  EXPECT_TRUE(back->StoredListInfo.data.has_affixes);
  EXPECT_EQ(back->highest_frequency, 12);
  EXPECT_EQ(back->Stats().Count(), 1);
  EXPECT_TRUE(back->n_texts_identified);
  EXPECT_GE(back->VersionNumber(), TKeyWordList::kMinimumKeyWordListVersion);
}

// A list cut anywhere is refused, so a damaged file never yields a list
// with a half-read word or a missing statistics list.
TEST_P(KeyWordListStreamTest, CutShortAnywhereIsRefused) {
  auto list = FilledList();
  platform::TMemoryStream s;
  ASSERT_TRUE(list->SaveToStream(s));
  const std::vector<uint8_t>& bytes = s.Bytes();
  // Tries each length from 0 up to one byte short of the whole; the full length is left out
  // because it is a valid list.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    platform::TMemoryStream partial(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
    auto back = NewList(GetParam());
    EXPECT_FALSE(back->ReadFromStream(partial)) << "cut at " << cut << " of " << bytes.size();
  }
}

// Key words are saved with their holder; the word lists' own saving, asked
// of a key-word list, says it is done and writes nothing.
TEST_P(KeyWordListStreamTest, SavingAsAWordListWritesNothing) {
  auto list = FilledList();
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "kws-as-word-list.lst";
  // A file left by an earlier run would make the last check fail wrongly. Removing a file that is
  // not there is no error.
  std::filesystem::remove(file);
  EXPECT_TRUE(list->SavedToFileByWordList(file.string()));
  EXPECT_FALSE(std::filesystem::exists(file));
  // Saving must also leave the rows alone, so the count is compared with that of a freshly filled
  // list.
  EXPECT_EQ(list->Count(), FilledList()->Count());
}

INSTANTIATE_TEST_SUITE_P(BothModes, KeyWordListStreamTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Unicode" : "EightBit"; });

// Lists written before version 12 did not say in how many texts a key word
// occurs: a list of one text can only mean one.
struct TOldVersionCase {
  const char* name;
  int32_t version;
  int stats_rows;
  bool identified;
  int32_t n_files_after;
};

class KeyWordListOldVersionTest : public KeywordsTest, public ::testing::WithParamInterface<TOldVersionCase> {};

// Saves a list in the present layout, then overwrites its version so that the reader treats it as
// old. With version 11 and one statistics row the stored count of 4 becomes 1 and is taken as
// known; with none or two rows it stays 4 but counts as unknown. From version 12 the stored 4 is
// believed, unless there are no statistics rows at all.
TEST_P(KeyWordListOldVersionTest, TextCountsFollowTheStatistics) {
  const TOldVersionCase& c = GetParam();
  auto list = NewList();
  // The count of 4 fits none of the statistics used here, so a count the reader has changed can be
  // told from one it has kept.
  Fill(*list, {{u"CAT", 12, 3, 25.5f, 4}});
  for (int i = 0; i < c.stats_rows; ++i) AddStatsRow(*list, i == 0 ? u"/a.txt" : u"/b.txt");
  platform::TMemoryStream s;
  ASSERT_TRUE(list->SaveToStream(s));
  // The version is the first int32 of the stored list info.
  platform::PutInt32At(s.Bytes().data(), static_cast<std::size_t>(list->StoredListInfo.SavedPosition), c.version);
  ASSERT_TRUE(s.Seek(0));
  auto back = NewList();
  ASSERT_TRUE(back->ReadFromStream(s));
  EXPECT_EQ(back->n_texts_identified, c.identified);
  EXPECT_EQ(back->Entry(0)->data.n_files, c.n_files_after);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, KeyWordListOldVersionTest,
    ::testing::Values(TOldVersionCase{"v11_one_text", 11, 1, true, 1}, TOldVersionCase{"v11_two_texts", 11, 2, false, 4},
                      TOldVersionCase{"v11_no_text", 11, 0, false, 4}, TOldVersionCase{"v12_two_texts", 12, 2, true, 4},
                      TOldVersionCase{"v12_no_text", 12, 0, false, 4}),
    [](const ::testing::TestParamInfo<TOldVersionCase>& info) { return info.param.name; });

// ---- Sorting -------------------------------------------------------------------

class KeyWordListSortTest : public KeywordsTest {
protected:
  // The last bound is the index of the last row, not the number of rows.
  void SortWhole(TKeyWordList& list) { list.DoASort(-1, 0, list.Count() - 1, false); }
};

// By absolute value the order is 12.5, 8, 3, which puts the negative B first; by signed value it
// is 8, 3, -12.5, which puts it last. The descending direction set for level 0 still holds after
// its key is changed.
TEST_F(KeyWordListSortTest, KeynessAndAbsoluteKeynessDescending) {
  auto list = NewList();
  Fill(*list, {{u"A", 1, 1, 8.0f}, {u"B", 1, 1, -12.5f}, {u"C", 1, 1, 3.0f}});
  list->SetSortLevel(0, kws_abs_keyness);
  list->SetASortAscends(0, false);
  SortWhole(*list);
  EXPECT_EQ(Words(*list), (std::vector<std::u16string>{u"B", u"A", u"C"}));
  list->SetSortLevel(0, kws_keyness);
  SortWhole(*list);
  EXPECT_EQ(Words(*list), (std::vector<std::u16string>{u"A", u"C", u"B"}));
}

// C leads with a keyness of 9. The other three tie at 5, so level 1 orders them by reference
// frequency, ascending: 10, 20, 30 gives B, D, A.
TEST_F(KeyWordListSortTest, ReferenceFrequencyOrdersTiesOfKeyness) {
  auto list = NewList();
  Fill(*list, {{u"A", 1, 30, 5.0f}, {u"B", 1, 10, 5.0f}, {u"C", 1, 20, 9.0f}, {u"D", 1, 20, 5.0f}});
  list->SetSortLevel(0, kws_keyness);
  list->SetASortAscends(0, false);
  list->SetSortLevel(1, kws_ref_freq);
  list->SetASortAscends(1, true);
  SortWhole(*list);
  EXPECT_EQ(Words(*list), (std::vector<std::u16string>{u"C", u"B", u"D", u"A"}));
}

TEST_F(KeyWordListSortTest, AlphabeticalOrderMakesWordsFindable) {
  auto list = NewList();
  // The two FIG rows differ in their last affix and in keyness, so a search has to match more than
  // the word to find the right one.
  Fill(*list, {{u"PEAR", 1, 1, 2.0f}, {u"APPLE", 1, 1, 3.0f}, {u"FIG", 1, 1, 4.0f, 1, u"", u"S"},
               {u"FIG", 1, 1, 5.0f}});
  list->DoAlphabeticalAscendingSort();
  EXPECT_EQ(Words(*list), (std::vector<std::u16string>{u"APPLE", u"FIG", u"FIG", u"PEAR"}));
  EXPECT_TRUE(list->SortSettings.sort_is_alph_ascending);
  const auto word = [&](const char16_t* w) { return datamodel::MakeStoredWord(w, true, 0); };
  // The suffix is the second argument and the prefix the third, the reverse of their order in the
  // rows above.
  const int32_t plain = list->Find_Word(word(u"FIG"), word(u""), word(u""));
  const int32_t with_suffix = list->Find_Word(word(u"FIG"), word(u"S"), word(u""));
  ASSERT_GE(plain, 0);
  ASSERT_GE(with_suffix, 0);
  // The rows are told apart by keyness, because the sort is not required to put either FIG first.
  EXPECT_EQ(list->Entry(plain)->data.keyness, 5.0f);
  EXPECT_EQ(list->Entry(with_suffix)->data.keyness, 4.0f);
  EXPECT_EQ(list->Find_Word(word(u"KIWI")), -1);
}

TEST_F(KeyWordListSortTest, CustomOrderReplacesAlphabeticalLevels) {
  auto list = NewList();
  Fill(*list, {{u"CAB", 1, 1, 1.0f}, {u"BAT", 1, 1, 1.0f}, {u"ABC", 1, 1, 1.0f}});
  // The order given puts c before b before a, and it applies to the capitals in the rows too, so
  // CAB, BAT, ABC is the reverse of the usual order.
  list->SetCustomSorting(u"c b a");
  list->SetSortLevel(0, kws_word);
  list->SetASortAscends(0, true);
  SortWhole(*list);
  // Level 0 was set to the plain word key; once a custom order exists, the list uses the custom
  // key in its place.
  EXPECT_EQ(list->CurrentSortAt(0), kws_custom);
  EXPECT_EQ(Words(*list), (std::vector<std::u16string>{u"CAB", u"BAT", u"ABC"}));
}

// ---- Columns, cloud data and lemma lines -----------------------------------------

TEST_F(KeywordsTest, ColumnNumbersOfAKeyWord) {
  auto list = NewList();
  Fill(*list, {{u"CAT", 12, 30, -3.2f, 2}});
  // The percentage is 12 of 600 tokens, which is 2. The reference total of 0 on the next line
  // leaves nothing to divide by, and the column then gives -1.
  list->Settings.SetTextTokens(600);
  list->Settings.SetReferenceTokens(0);
  EXPECT_EQ(list->NumericalData(TKeyWordList::kRowColumn, 0), 1.0f);
  EXPECT_EQ(list->NumericalData(TKeyWordList::kFreqColumn, 0), 12.0f);
  EXPECT_FLOAT_EQ(list->NumericalData(TKeyWordList::kFreqPercentColumn, 0), 2.0f);
  EXPECT_EQ(list->NumericalData(TKeyWordList::kTextsColumn, 0), 2.0f);
  EXPECT_EQ(list->NumericalData(TKeyWordList::kRefFreqColumn, 0), 30.0f);
  // No reference total to take a share of.
  EXPECT_EQ(list->NumericalData(TKeyWordList::kRefFreqPercentColumn, 0), -1.0f);
  EXPECT_FLOAT_EQ(list->NumericalData(TKeyWordList::kKeynessColumn, 0), -3.2f);
  // This is the upper tail of chi-squared with one degree of freedom, about 0.074 for 3.2. The
  // sign of the keyness is dropped first, as a square root of a negative number would not be a
  // number.
  EXPECT_FLOAT_EQ(list->NumericalData(TKeyWordList::kPValueColumn, 0), static_cast<float>(std::erfc(std::sqrt(3.2 / 2))));
  // The list has one row, so row 1 is past the end and gives 0, unlike the -1 of a share that
  // cannot be worked out.
  EXPECT_EQ(list->NumericalData(TKeyWordList::kFreqColumn, 1), 0.0f);
  EXPECT_EQ(list->Entry(0)->GetAWordAsString(0, TKeyWordEntry::kRefFreqColumn, true), u"30");

  // KeywordData also sets is_negative from the sign of the row it returns. The flag is cleared
  // first so that the check below sees the effect of this call alone.
  list->is_negative = false;
  EXPECT_FLOAT_EQ(list->KeywordData(0).keyness, -3.2f);
  EXPECT_TRUE(list->is_negative);
  list->Settings.SetTextTokens(0);
  EXPECT_EQ(list->NumericalData(TKeyWordList::kFreqPercentColumn, 0), -1.0f);
}

TEST_F(KeywordsTest, CloudDataRunPastTheEndAsZeros) {
  auto list = NewList();
  Fill(*list, {{u"CAT", 12, 30, -3.2f}, {u"DOG", 12, 30, 7.5f}});
  // Each call hands out the next row and moves the list's own counter on. Weights are keyness
  // rounded to the nearest whole number, -3.2 to -3 and 7.5 to 8, and source numbers start at 1,
  // which leaves 0 to mean no row.
  const datamodel::TWordFreqAndSourceNum first = list->GetNextCloudDatum();
  EXPECT_EQ(first.word, u"CAT");
  EXPECT_EQ(first.weight, -3);
  EXPECT_EQ(first.source_num, 1);
  EXPECT_EQ(list->GetNextCloudDatum().weight, 8);
  const datamodel::TWordFreqAndSourceNum past = list->GetNextCloudDatum();
  EXPECT_TRUE(past.word.empty());
  EXPECT_EQ(past.weight, 0);
  EXPECT_EQ(past.source_num, 0);
  // The counter stands at 3 with only two rows, because the call past the end moved it as well.
  EXPECT_EQ(list->nextWordCloudNum, 3);
  EXPECT_EQ(list->WordOfRow(5), u"");
}

TEST_F(KeywordsTest, LemmaLinesSeparateFormsByOneComma) {
  auto list = NewList();
  Fill(*list, {{u"go", 10, 1, 5.0f}, {u"goes", 3, 1, 2.0f}, {u"went", 2, 1, 2.0f}, {u"cat", 2, 1, 2.0f}});
  // Joins goes and then went to go, the row at 0. The row of cat has no forms joined to it, so it
  // gets no line in the result.
  ASSERT_TRUE(list->Join(0, 1, false));
  ASSERT_TRUE(list->Join(0, 2, false));
  EXPECT_EQ(list->LemmaListFromThisList(), (std::vector<std::u16string>{u"go -> goes,went"}));
}

}  // namespace
}  // namespace qm::keywords::testing
