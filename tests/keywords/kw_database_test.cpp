// The key-words database: built from three key-word lists and checked by
// hand (entries, texts, frequencies, associates, related clusters), the
// strength of every statistic the settings offer, the associates shown,
// the grid's column 6 and cloud data, and merging, including a merge
// stopped half-way.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/maths/association.h"
#include "tests/keywords/kwdb_test_support.h"

namespace qm::keywords::testing {
namespace {

using platform::kwdb_association_statistic;

TEST_F(KWDatabaseTest, EntriesHoldTheTextsEachWordIsKeyIn) {
  TBuiltDatabase built = Build(kThreeTexts);
  TKWDBList& db = *built.db;
  EXPECT_EQ(db.Settings().texts_in_database(), 3);
  EXPECT_EQ(built.stats->Count(), 3);
  EXPECT_EQ(built.stats->FullFileName(2), u"/texts/three.txt");

  // fish, rain and shop are key in two texts and so come first, in order of the alphabet; the
  // other five are key in one text and follow in the same way.
  const std::vector<std::u16string> by_texts_then_word = {u"fish", u"rain",        u"shop",      u"big",
                                                          u"big fish", u"big fishing", u"fish shop", u"sea"};
  ASSERT_EQ(db.Count(), 8);
  for (int32_t row = 0; row < db.Count(); ++row) EXPECT_EQ(db.WordOfRow(row), by_texts_then_word[row]);

  struct TExpected {
    std::u16string word;
    TArray_of_integer texts;
    TArray_of_integer freqs;
  };
  // rain is negative in text 1; sea is taken at keyness 0 (text 2) and not
  // at -0.0001 (text 3).
  const TExpected cases[] = {{u"fish", {1, 2}, {10, 6}}, {u"rain", {2, 3}, {5, 2}}, {u"shop", {1, 3}, {4, 7}},
                             {u"sea", {2}, {2}},         {u"big fish", {3}, {3}}};
  for (const TExpected& c : cases) {
    SCOPED_TRACE(std::string(c.word.begin(), c.word.end()));
    // Rows are looked up by word, so these cases do not depend on the sorting checked above.
    const TKWDB_entry_rec rec = db.KWDBData(RowOf(db, c.word));
    EXPECT_EQ(rec.n_files, static_cast<int32_t>(c.texts.size()));
    EXPECT_EQ(rec.KWDB_file_numbers, c.texts);
    // The frequencies stand in the same order as the text numbers: fish has 10 in text 1 and 6 in
    // text 2, and an overall frequency of 16.
    EXPECT_EQ(rec.frequency_nums, c.freqs);
    int32_t sum = 0;
    for (int32_t f : c.freqs) sum += f;
    EXPECT_EQ(rec.overall_freq, sum);
  }
}

TEST_F(KWDatabaseTest, CallersListsKeepTheirWordsAndMode) {
  auto unicode_list = ListOf(kThreeTexts[0]);
  // One list holds Unicode words and the other does not, so the database has to bring them to one
  // form without changing the lists it was given.
  auto ansi_list = ListOf(kThreeTexts[1], false);
  TKWDBList db(nullptr, nullptr);
  // The order of calls counts: begin, add one list per text, then finish with the number of texts.
  // The first list added becomes text 1.
  db.BeganTheDatabase();
  db.AddToDatabase(*unicode_list);
  db.AddToDatabase(*ansi_list);
  EXPECT_TRUE(db.FinishedTheDatabase(2));
  EXPECT_EQ(Words(*unicode_list), (std::vector<std::u16string>{u"fish", u"shop", u"big", u"rain"}));
  EXPECT_EQ(Words(*ansi_list), (std::vector<std::u16string>{u"fish", u"rain", u"fish shop", u"sea"}));
  EXPECT_FALSE(ansi_list->OperatingInUnicode());
  // fish came once from each kind of list and must end as one entry in two texts, not as two
  // entries.
  EXPECT_EQ(db.KWDBData(RowOf(db, u"fish")).KWDB_file_numbers, (TArray_of_integer{1, 2}));
}

TEST_F(KWDatabaseTest, WordsInTooFewTextsGetNoEntryAndNoWord) {
  // With at least two texts asked for, fish, rain and shop remain out of the eight words.
  UseDatabaseSettings(2, kwdb_association_statistic::none, -1.0f);
  TBuiltDatabase built = Build(kThreeTexts);
  ASSERT_EQ(built.db->Count(), 3);
  // The word store must shrink with the entries, so that it holds no word without an entry.
  EXPECT_EQ(built.db->Words().Count(), 3);
  EXPECT_GE(RowOf(*built.db, u"rain"), 0);
  EXPECT_EQ(RowOf(*built.db, u"sea"), -1);
}

TEST_F(KWDatabaseTest, NoEntriesOrNoTextsDoNotFinish) {
  // Four texts are asked for and there are three, so no word can qualify and the database stays
  // empty.
  UseDatabaseSettings(4, kwdb_association_statistic::none, -1.0f);
  TBuiltDatabase built = Build(kThreeTexts);
  EXPECT_EQ(built.db->Count(), 0);
  // The minimum goes back to 1, so that the refusal below comes from the count of 0 texts and not
  // from a lack of entries.
  UseDatabaseSettings(1, kwdb_association_statistic::none, -1.0f);
  TKWDBList db(nullptr, nullptr);
  db.BeganTheDatabase();
  db.AddToDatabase(*ListOf(kThreeTexts[0]));
  EXPECT_FALSE(db.FinishedTheDatabase(0));
}

TEST_F(KWDatabaseTest, AssociatesShareTextsCheckedByHand) {
  TBuiltDatabase built = Build(kThreeTexts);
  TKWDBList& db = *built.db;
  struct TPair {
    std::u16string word;
    std::u16string associate;
    TArray_of_integer shared;
  };
  // Two words are associates when they are key in the same text. fish and rain share text 2 but
  // not text 1, where rain's keyness is negative.
  const TPair pairs[] = {{u"fish", u"big", {1}},       {u"fish", u"shop", {1}},  {u"fish", u"rain", {2}},
                         {u"fish", u"fish shop", {2}}, {u"fish", u"sea", {2}},   {u"shop", u"rain", {3}},
                         {u"rain", u"big fish", {3}},  {u"big", u"shop", {1}}};
  for (const TPair& p : pairs) {
    // Each pair is looked up both ways, since an associate has to appear in the lists of both
    // words with the same shared texts.
    for (const auto& [from, to] : {std::pair{p.word, p.associate}, std::pair{p.associate, p.word}}) {
      SCOPED_TRACE(std::string(from.begin(), from.end()) + " -> " + std::string(to.begin(), to.end()));
      TKWDBAssociateList& own = db.Entry(RowOf(db, from))->associates();
      const int32_t row = own.Find_Word(datamodel::TStoredWord(to));
      ASSERT_GE(row, 0);
      EXPECT_EQ(own.AssociateData(row).linked_numbers, p.shared);
      EXPECT_EQ(own.AssociateData(row).n_text_files, 1);
    }
  }
  // Text 1 gives shop and big, and text 2 gives rain, fish shop and sea: five in all, with rain
  // left out of text 1.
  EXPECT_EQ(AssociateWords(db, u"fish").size(), 5u);
  // Key in text 3 only, beside shop, rain and big fishing.
  EXPECT_EQ(AssociateWords(db, u"big fish").size(), 3u);
  // No text in common.
  EXPECT_EQ(db.Entry(RowOf(db, u"big"))->associates().Find_Word(datamodel::TStoredWord(std::u16string(u"sea"))), -1);
}

// A person types the start of a word on the database's page or its
// associates' page: the first row whose word begins so is found, whatever
// the letters' case.
TEST_F(KWDatabaseTest, TheStartOfAWordTypedFindsItsRowAmongEntriesAndAssociates) {
  TBuiltDatabase built = Build(kThreeTexts);
  TKWDBList& db = *built.db;
  TKWDBAssociateList& associates = db.Entry(RowOf(db, u"fish"))->associates();
  // Entries and associates are reached through their common base class, so one search is checked
  // on both. BIG F matches big fish and big fishing and must give the earlier row; sh must find
  // shop and not fish shop, which has those letters later on.
  const struct {
    datamodel::TQMBaseDataClass& list;
    std::u16string typed;
    int32_t row;
  } cases[] = {
      {db, u"BIG F", RowOf(db, u"big fish")},
      {db, u"sh", RowOf(db, u"shop")},
      {db, u"whale", -1},
      {associates, u"Fi", associates.Find_Word(datamodel::TStoredWord(std::u16string(u"fish shop")))},
      {associates, u"SH", associates.Find_Word(datamodel::TStoredWord(std::u16string(u"shop")))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
    EXPECT_EQ(c.list.Find_PosWordStr(c.typed, false, true, false, false, 0), c.row);
  }
}

TEST_F(KWDatabaseTest, AssociatesComeStrongestFirst) {
  TBuiltDatabase built = Build(kThreeTexts);
  TKWDBAssociateList& own = built.db->Entry(RowOf(*built.db, u"fish"))->associates();
  // Equal strengths are allowed next to each other: big, fish shop and sea all have 2/3 with fish.
  for (int32_t i = 1; i < own.Count(); ++i)
    EXPECT_GE(own.Entry(i - 1)->data.association_strength, own.Entry(i)->data.association_strength);
  // Dice: 2 x 1 shared / (2 + 1) for big, 2 x 1 / (2 + 2) for shop.
  auto strength_of = [&own](const std::u16string& word) {
    return own.AssociateData(own.Find_Word(datamodel::TStoredWord(word))).association_strength;
  };
  EXPECT_FLOAT_EQ(strength_of(u"big"), 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(strength_of(u"shop"), 0.5f);
}

// Every statistic the settings offer gives the strength of its measure,
// over (texts of A, texts of B, shared texts, texts in the database); each
// text is one observation, so Z expects f1 f2 / N shared texts.
struct TStatisticCase {
  kwdb_association_statistic statistic;
  double expected;  // for fish (2 texts) and shop (2 texts) sharing 1 of 3
};

// Runs the one test below for each statistic, so a new one needs just another line in the list of
// values.
class KWDatabaseStatisticTest : public KWDatabaseTest, public ::testing::WithParamInterface<TStatisticCase> {};

TEST_P(KWDatabaseStatisticTest, StrengthIsTheMeasureOfTheChosenStatistic) {
  // The very low limit keeps weak pairs in the list. fish and shop share 1 text where 2 x 2 / 3,
  // about 1.33, would be expected, so some measures fall below zero here.
  UseDatabaseSettings(1, GetParam().statistic, -1000.0f);
  TBuiltDatabase built = Build(kThreeTexts);
  TKWDBAssociateList& own = built.db->Entry(RowOf(*built.db, u"fish"))->associates();
  const int32_t row = own.Find_Word(datamodel::TStoredWord(std::u16string(u"shop")));
  ASSERT_GE(row, 0);
  // An expected 0 would also match a strength that had not been worked out, so the example must
  // not give one.
  EXPECT_NE(GetParam().expected, 0.0);
  EXPECT_FLOAT_EQ(own.AssociateData(row).association_strength, static_cast<float>(GetParam().expected));
}

// With none chosen the strength is the Dice coefficient, which takes the shared count first: 2 x 1
// / (2 + 2) is 0.5. The other measures take the two words' counts, then the shared texts, then the
// texts in the database.
INSTANTIATE_TEST_SUITE_P(
    EveryStatistic, KWDatabaseStatisticTest,
    ::testing::Values(TStatisticCase{kwdb_association_statistic::none, platform::Dice_Coefficient(1, 2, 2)},
                      TStatisticCase{kwdb_association_statistic::mutual_information,
                                     platform::SpecificMutualInformation(2, 2, 1, 3)},
                      TStatisticCase{kwdb_association_statistic::mi3, platform::MI3(2, 2, 1, 3)},
                      TStatisticCase{kwdb_association_statistic::none3, platform::Z_Score(2, 2, 1, 3, 1)},
                      TStatisticCase{kwdb_association_statistic::log_likelihood,
                                     platform::Log_Likelihood_SameCorpus_Oakes(2, 2, 1, 3)},
                      TStatisticCase{kwdb_association_statistic::t_score, platform::T_Score(2, 2, 1, 3)}));

TEST_F(KWDatabaseTest, RelatedClustersHoldTheWordAsAWholeWord) {
  TBuiltDatabase built = Build(kThreeTexts);
  TKWDBList& db = *built.db;
  // Related clusters are not ready after building; they need this call before they can be read.
  db.ComputeRelatedClusters();
  struct TCase {
    std::u16string word;
    std::vector<std::u16string> clusters;
  };
  // fish is not related to big fishing, nor big fish to big fishing.
  const TCase cases[] = {{u"fish", {u"big fish", u"fish shop"}},
                         {u"shop", {u"fish shop"}},
                         {u"big", {u"big fish", u"big fishing"}},
                         {u"big fish", {}},
                         {u"rain", {}}};
  for (const TCase& c : cases)
    EXPECT_EQ(db.KWDBData(RowOf(db, c.word)).related_clusters.Items(), c.clusters)
        << std::string(c.word.begin(), c.word.end());
  // The count adds up the clusters over the entries: 2 for fish, 1 for shop and 2 for big.
  EXPECT_EQ(db.Settings().related_cluster_count(), 5);
  EXPECT_TRUE(db.Settings().related_clusters_found());
  // The text joins the clusters with a middle dot, and in another order than the list above holds
  // them.
  EXPECT_EQ(db.RelatedOrAssociatesText(RowOf(db, u"fish")), u"fish shop\u00B7big fish");
}

TEST_F(KWDatabaseTest, ShownAssociatesAreThoseWorthyOfDisplay) {
  UseDatabaseSettings(1, kwdb_association_statistic::none, 0.6f);
  TBuiltDatabase built = Build(kThreeTexts);
  TKWDBList& db = *built.db;
  // A row off either end gives -1, which keeps it apart from 0, a real word with no associates to
  // show.
  EXPECT_EQ(db.CopyAssociates(-1), -1);
  EXPECT_EQ(db.CopyAssociates(db.Count()), -1);
  // Of fish's five associates only those of strength 2/3 pass 0.6.
  const int32_t fish = RowOf(db, u"fish");
  // big, fish shop and sea are each key in one text, so 2 x 1 / (2 + 1) is about 0.67 and passes.
  // shop and rain are key in two texts and stop at 0.5.
  ASSERT_EQ(db.CopyAssociates(fish), 3);
  EXPECT_EQ(db.Associates().Base_KWDB_entry_rec.n_files, 2);
  // The percentage is taken over the texts of the base word: 1 shared out of fish's 2 texts is 50.
  EXPECT_FLOAT_EQ(db.Associates().NumericalData(TKWDBAssociateList::kTextsPercentColumn, 0), 50.0f);
  // A row past the end gives an empty list of texts instead of reading outside the associates.
  EXPECT_TRUE(db.Associates().RelevantFilenumbers(99).empty());
  const std::u16string shown = db.RelatedOrAssociatesText(fish);
  // Three words need two separators. The first shop found starts five characters into fish shop,
  // so shop does not stand by itself ahead of it.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), u'\u00B7'), 2);
  EXPECT_EQ(shown.find(u"shop"), shown.find(u"fish shop") + 5);
}

TEST_F(KWDatabaseTest, CloudDataGivesWordsWithOverallFrequency) {
  TBuiltDatabase built = Build(kThreeTexts);
  const datamodel::TWordFreqAndSourceNum first = built.db->GetNextCloudDatum();
  EXPECT_EQ(first.word, u"fish");
  // The weight is the overall frequency, 10 + 6 for fish, and the source number counts from 1.
  EXPECT_EQ(first.weight, 16);
  EXPECT_EQ(first.source_num, 1);
  // Each call moves on by one entry. The first call and the seven here use up the eight words, and
  // the next returns weight 0, which marks the end.
  for (int32_t i = 1; i < built.db->Count(); ++i) built.db->GetNextCloudDatum();
  EXPECT_EQ(built.db->GetNextCloudDatum().weight, 0);

  built.db->CopyAssociates(0);
  const datamodel::TWordFreqAndSourceNum associate = built.db->Associates().GetNextCloudDatum();
  EXPECT_FALSE(associate.word.empty());
  // For an associate the weight is the number of shared texts, not a frequency, so each associate
  // of fish weighs 1.
  EXPECT_EQ(associate.weight, 1);
  EXPECT_EQ(associate.source_num, 1);
}

// ---- Merging -----------------------------------------------------------------------

const std::vector<TTextKeyWords> kTwoMoreTexts = {
    {u"/texts/four.txt", {KW(u"whale", 4, 9.0f)}},
    {u"/texts/five.txt", {KW(u"rain", 8, 14.0f), KW(u"whale", 1, 2.0f)}},
};

TEST_F(KWDatabaseTest, MergedTextsFollowThisDatabasesTexts) {
  TBuiltDatabase mine = Build(kThreeTexts);
  TBuiltDatabase other = Build(kTwoMoreTexts);
  ASSERT_TRUE(mine.db->MergeWith(*other.db));
  // The other database gives up its entries when the merge succeeds.
  EXPECT_EQ(other.db->Count(), 0);
  TKWDBList& db = *mine.db;
  EXPECT_EQ(db.Settings().texts_in_database(), 5);
  // whale is new and rain is known to both, so eight entries become nine and not ten.
  EXPECT_EQ(db.Count(), 9);
  const TKWDB_entry_rec rain = db.KWDBData(RowOf(db, u"rain"));
  // The other database's text numbers go up by the three texts already here: its text 2 becomes 5.
  // The frequencies move along in step, with 8 last.
  EXPECT_EQ(rain.KWDB_file_numbers, (TArray_of_integer{2, 3, 5}));
  EXPECT_EQ(rain.frequency_nums, (TArray_of_integer{5, 2, 8}));
  EXPECT_EQ(rain.overall_freq, 15);
  const TKWDB_entry_rec whale = db.KWDBData(RowOf(db, u"whale"));
  EXPECT_EQ(whale.KWDB_file_numbers, (TArray_of_integer{4, 5}));
  // The entry's word number has to point into this database's words, because the number it had in
  // the other one means nothing here.
  EXPECT_EQ(db.Words().Strings(whale.base_word_entry_number), u"whale");
}

TEST_F(KWDatabaseTest, StopDuringMergeLeavesBothDatabasesIntact) {
  TBuiltDatabase mine = Build(kThreeTexts);
  TBuiltDatabase other = Build(kTwoMoreTexts);
  // Both databases are kept as bytes, so the comparison afterwards covers everything a saved file
  // would hold.
  const std::vector<uint8_t> mine_before = StreamBytes(*mine.db);
  const std::vector<uint8_t> other_before = StreamBytes(*other.db);

  int32_t yields = 0;
  platform::SetYieldHook([&yields] {
    // The stop waits for the second yield, so that the merge is already under way when it comes.
    if (++yields == 2) platform::panic_mode = 2;
  });
  const bool merged = mine.db->MergeWith(*other.db);
  // The hook refers to the local counter, so it must be removed before this test ends.
  platform::SetYieldHook(nullptr);
  EXPECT_FALSE(merged);
  EXPECT_GE(yields, 2);
  // The stop has to be cleared before the second merge, which would otherwise stop as well.
  platform::panic_mode = 0;
  EXPECT_EQ(StreamBytes(*mine.db), mine_before);
  EXPECT_EQ(StreamBytes(*other.db), other_before);

  // The same merge now succeeds, which shows that the stopped one used up nothing the next one
  // needs.
  ASSERT_TRUE(mine.db->MergeWith(*other.db));
  EXPECT_EQ(mine.db->Settings().texts_in_database(), 5);
}

}  // namespace
}  // namespace qm::keywords::testing
