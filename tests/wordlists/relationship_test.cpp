// Relationships computed from an index: the collocates gathered within the
// span and up to the boundary, the six scores against worked cases and a
// case checked by hand, the score tests, sorting, and the list's stream.
#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/lemma/lemma_calls.h"
#include "platform/maths/association.h"
#include "platform/rt/strings.h"
#include "platform/rt/utf.h"
#include "tests/platform/maths/worked_cases.h"
#include "tests/wordlists/index_test_support.h"
#include "wordlists/index_error.h"

namespace qm::wordlists {
namespace {

using testing::IndexTest;
using testing::kThreeTexts;

// The tests build a small index, put settings into it with Use, compute, and then look up single
// pairs in the index's list. The settings must be in place before ComputeMIAssociation.
class Relationships : public IndexTest {
protected:
  // Every word and pair kept whatever its scores, right only, no limit.
  static platform::TMutual_info_settings32 Permissive(int32_t span, uint8_t stop_at) {
    // Each test starts from these open settings and tightens only what it checks, so a missing
    // pair can be put down to that one change.
    platform::TMutual_info_settings32 s;
    s.SetSpan(span);
    s.SetStopAt(stop_at);
    s.SetMinFrequency(1);
    s.SetMaxPercent(100.0f);
    s.SetMinTexts(1);
    // A threshold this low is passed by any score a fixture can give, negative ones included.
    for (int m = 0; m < platform::TMutual_info_settings32::kMeasures; ++m) s.SetThreshold(m, -1e30f);
    return s;
  }

  static void Use(TIndexHandler& index, const platform::TMutual_info_settings32& s) {
    index.IndexSettings.SetRelationshipSettings(s);
  }

  // The records are copied in list order, so they can be kept when the index computes its pairs
  // again.
  static std::vector<TMutualInfo_rec> PairsOf(TIndexHandler& index, const std::u16string& word1) {
    std::vector<TMutualInfo_rec> pairs;
    for (int32_t i = 0; i < index.MutualInfoList().Count(); ++i)
      if (index.MutualInfoList().MIData(i).p1 == word1) pairs.push_back(index.MutualInfoList().MIData(i));
    return pairs;
  }

  // The pointer leads into the index's own list, so it must not be used after another computation.
  // It is null when no pair has these words in this order; the exchanged pair does not count.
  static const TMutualInfo_rec* Pair(TIndexHandler& index, const std::u16string& w1, const std::u16string& w2) {
    for (int32_t i = 0; i < index.MutualInfoList().Count(); ++i) {
      const TMutualInfo_rec& r = index.MutualInfoList().MIData(i);
      if (r.p1 == w1 && r.p2 == w2) return &r;
    }
    return nullptr;
  }
};

// A span of 3 from cat would reach sat, a and dog, but the sentence ends after sat, so one pair is
// left. Its gap size of 1 means the very next word.
TEST_F(Relationships, ASentenceEndStopsTheSpan) {
  auto index = BuiltAndReopened({"the cat sat. a dog"});
  Use(*index, Permissive(3, 2));
  ASSERT_TRUE(index->ComputeMIAssociation());
  EXPECT_TRUE(index->RelationshipsComputed);
  const std::vector<TMutualInfo_rec> pairs = PairsOf(*index, u"cat");
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].p2, u"sat");
  EXPECT_EQ(pairs[0].commonest_gap_size, 1);
}

// The words x and y lie within three words to the left of b but in the sentence before, so a is
// the only left collocate.
TEST_F(Relationships, LookingLeftStopsAtTheBoundaryToo) {
  auto index = BuiltAndReopened({"x y. a b c"});
  platform::TMutual_info_settings32 s = Permissive(3, 2);
  s.SetLookLeftToo(true);
  Use(*index, s);
  ASSERT_TRUE(index->ComputeMIAssociation());
  std::vector<std::u16string> collocates;
  for (const TMutualInfo_rec& r : PairsOf(*index, u"b")) collocates.push_back(r.p2);
  EXPECT_EQ(collocates, (std::vector<std::u16string>{u"a", u"c"}));
}

TEST_F(Relationships, ScoresMatchAHandCheckedCase) {
  // cat-sat in the three texts: joint 2 (texts 1 and 3), f1 2, f2 3, N 18,
  // span 3 each side for Z (6 positions).
  auto index = BuiltAndReopened(kThreeTexts);
  // The index looks three words to the right only, while Z takes the span on both sides, which is
  // where its 6 positions come from.
  Use(*index, Permissive(3, 2));
  ASSERT_TRUE(index->ComputeMIAssociation());
  const TMutualInfo_rec* r = Pair(*index, u"cat", u"sat");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->n_files, 2);
  EXPECT_EQ(r->joint, 2);
  EXPECT_EQ(r->f1, 2);
  EXPECT_EQ(r->f2, 3);
  // Dice is 2 x 2 / (2 + 3) = 0.8. The ratio for MI is 2 x 18 / (2 x 3) = 6, and MI3 cubes the
  // joint count, 8 x 18 / 6 = 24. Z is 0 because the expected count equals the joint count of 2.
  EXPECT_NEAR(r->scores[kDice], 0.8, 1e-6);
  EXPECT_NEAR(r->scores[kMI], std::log2(6.0), 1e-6);
  EXPECT_NEAR(r->scores[kMI3], std::log2(24.0), 1e-6);
  EXPECT_NEAR(r->scores[kZ], 0.0, 1e-6);  // E = 2 x 3 x 6 / 18 = 2
  EXPECT_NEAR(r->scores[kLogLikelihood], 8.7388704, 1e-5);
  EXPECT_NEAR(r->scores[kT], (2.0 - 6.0 / 18.0) / std::sqrt(2.0), 1e-6);
}

constexpr int32_t kLargestFixtureText = 100000;

// An index where a occurs f1 times, b f2 times, b directly after a joint
// times, and every other token is a filler far from both.
std::string IndexForCase(int32_t joint, int32_t f1, int32_t f2, int32_t total) {
  // Every place starts as the filler f, and a and b are then written over it, so the text keeps
  // exactly total words.
  std::vector<std::string> words(static_cast<std::size_t>(total), "f");
  // A joint pair takes one slot, as does each a or b that stands alone. With joint 2, f1 4, f2 5
  // and total 70 there are 4 + 5 - 2 = 7 slots, 10 words apart. The counts must leave at least one
  // slot.
  const int32_t slots = f1 + f2 - joint;
  const int32_t gap = total / slots;
  // In the example a stands at 0, 10, 20 and 30, and the first two have b directly after them, at
  // 1 and 11. The gap must be at least 2, or that b would be overwritten by the next a.
  for (int32_t i = 0; i < f1; ++i) {
    words[static_cast<std::size_t>(i * gap)] = "a";
    if (i < joint) words[static_cast<std::size_t>(i * gap + 1)] = "b";
  }
  // The remaining b's take the slots after the last a, at 40, 50 and 60 in the example. No a then
  // has a b within its span except the one placed directly after it.
  for (int32_t k = 0; k < f2 - joint; ++k) words[static_cast<std::size_t>((f1 + k) * gap)] = "b";
  std::string text;
  for (const std::string& w : words) text += w + " ";
  return text;
}

class RelationshipCases : public Relationships, public ::testing::WithParamInterface<platform::testing::TWorkedCase> {};

TEST_P(RelationshipCases, ScoresFromAnIndexMatchTheWorkedCase) {
  using platform::testing::Number;
  const auto joint = static_cast<int32_t>(Number(GetParam(), "joint"));
  const auto f1 = static_cast<int32_t>(Number(GetParam(), "f1"));
  const auto f2 = static_cast<int32_t>(Number(GetParam(), "f2"));
  const auto total = static_cast<int32_t>(Number(GetParam(), "N"));
  // The case counts the positions on both sides, so the number must be even to be halved into a
  // one-sided span. The gap between slots must also exceed it: with 6 positions, 7 slots need a
  // total of at least 49 words.
  const auto positions = static_cast<int32_t>(Number(GetParam(), "span"));
  // The index takes its span to one side, and the fixture needs room between
  // the pairs, so some cases cannot be laid out at all.
  if (positions % 2 != 0 || total / (f1 + f2 - joint) <= positions)
    GTEST_SKIP() << "the case cannot be laid out as a fixture text";
  // Corpora of millions of tokens take tens of seconds to index under the
  // sanitizers and differ from the smaller cases only in N, which reaches the
  // same formulas; the maths tests check those formulas on every case.
  if (total > kLargestFixtureText)
    GTEST_SKIP() << "a fixture text of " << total << " words is too slow to index here; the maths tests check this case";
  auto index = BuiltAndReopened({IndexForCase(joint, f1, f2, total)});
  Use(*index, Permissive(positions / 2, 0));
  // Only a is wanted as a first word, which spares the work of pairing the many fillers.
  index->IndexSettings.SetIndexProcessAll(false);
  index->AddToItemsToProcess(u"a");
  ASSERT_TRUE(index->ComputeMIAssociation());
  const TMutualInfo_rec* r = Pair(*index, u"a", u"b");
  ASSERT_NE(r, nullptr);
  // The joint count is checked before the scores: if the layout or the span were wrong, it would
  // show here rather than as six puzzling differences.
  EXPECT_EQ(r->joint, joint);
  // Each score is tied to the column of the case file that holds its expected value.
  const struct {
    int score;
    const char* column;
  } columns[] = {{kDice, "dice"}, {kMI, "mi"}, {kMI3, "mi3"}, {kZ, "z"}, {kLogLikelihood, "loglikelihood"}, {kT, "t"}};
  // The tolerance is relative for large values and absolute for small ones: an expected 200 may
  // differ by 0.002, an expected 0.3 by 0.00001.
  for (const auto& c : columns)
    EXPECT_NEAR(r->scores[static_cast<std::size_t>(c.score)], Number(GetParam(), c.column),
                1e-5 * std::max(1.0, std::fabs(Number(GetParam(), c.column))))
        << c.column;
}

INSTANTIATE_TEST_SUITE_P(Worked, RelationshipCases,
                         ::testing::ValuesIn(platform::testing::ReadWorkedCases("association_cases.csv")),
                         [](const auto& info) { return platform::testing::CaseName(info.param, {"joint", "f1", "f2", "N"}); });

TEST_F(Relationships, BothWaysAddsTheExchangedPair) {
  auto index = BuiltAndReopened(kThreeTexts);
  platform::TMutual_info_settings32 s = Permissive(3, 2);
  s.SetPairsBothWays(true);
  Use(*index, s);
  ASSERT_TRUE(index->ComputeMIAssociation());
  const TMutualInfo_rec* forward = Pair(*index, u"cat", u"sat");
  const TMutualInfo_rec* back = Pair(*index, u"sat", u"cat");
  ASSERT_NE(forward, nullptr);
  ASSERT_NE(back, nullptr);
  // In the exchanged pair the frequencies and type numbers change places with the words. The
  // scores must be equal to the last bit, since each formula treats the two frequencies alike.
  EXPECT_EQ(back->f1, forward->f2);
  EXPECT_EQ(back->f2, forward->f1);
  EXPECT_EQ(back->w1, forward->w2);
  EXPECT_EQ(back->scores, forward->scores);
}

TEST_F(Relationships, StopListedWordsDropTheirPairs) {
  const std::string stops = (folder / "stop.txt").string();
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before it is loaded.
  std::ofstream(stops) << "sat\n";
  ASSERT_EQ(platform::LoadedOne(kIndexTool, stops, platform::kStopList, 1033), 1);
  auto index = BuiltAndReopened(kThreeTexts);
  const struct {
    uint8_t use;
    bool keepsCatSat, keepsSatOn;
  } cases[] = {{0, true, true}, {1, true, false}, {2, false, true}, {3, false, false}};
  // The stop word sat is the second word of cat-sat and the first of sat-on. The cases show that 1
  // tests the first word, 2 the second, 3 both, and 0 leaves the list unused. One index serves
  // them all, so each computation must start afresh.
  for (const auto& c : cases) {
    platform::TMutual_info_settings32 s = Permissive(3, 2);
    s.SetStopListUse(c.use);
    Use(*index, s);
    ASSERT_TRUE(index->ComputeMIAssociation());
    EXPECT_EQ(Pair(*index, u"cat", u"sat") != nullptr, c.keepsCatSat) << int(c.use);
    EXPECT_EQ(Pair(*index, u"sat", u"on") != nullptr, c.keepsSatOn) << int(c.use);
    EXPECT_EQ(index->stoplist_MI_words_found > 0, c.use != 0) << int(c.use);
  }
  // The stop list is held by the platform for the tool and not by the index, so it would still
  // apply to later tests if it were left loaded.
  platform::ClearOne(kIndexTool, platform::kStopList);
}

TEST_F(Relationships, ScoreTestsDecideWhatIsKept) {
  auto index = BuiltAndReopened(kThreeTexts);
  platform::TMutual_info_settings32 s = Permissive(3, 2);
  // No score reaches this threshold, so even with one passing score being enough no pair is kept.
  // A run that keeps nothing returns false and leaves RelationshipsComputed unset.
  for (int m = 0; m < platform::TMutual_info_settings32::kMeasures; ++m) s.SetThreshold(m, 1e30f);
  s.SetAnyScoreMode(true);
  Use(*index, s);
  EXPECT_FALSE(index->ComputeMIAssociation());
  EXPECT_FALSE(index->RelationshipsComputed);
  EXPECT_EQ(index->MutualInfoList().Count(), 0);

  // Every score must pass unless any one is enough: Dice 0.8 passes 0.5,
  // Z 0 fails 1.
  s = Permissive(3, 2);
  s.SetThreshold(kDice, 0.5f);
  s.SetThreshold(kZ, 1.0f);
  Use(*index, s);
  // The return value is not checked, because it tells of the whole list and only the absence of
  // cat-sat matters here.
  index->ComputeMIAssociation();
  EXPECT_EQ(Pair(*index, u"cat", u"sat"), nullptr);
  s.SetAnyScoreMode(true);
  Use(*index, s);
  ASSERT_TRUE(index->ComputeMIAssociation());
  EXPECT_NE(Pair(*index, u"cat", u"sat"), nullptr);
}

TEST_F(Relationships, ASpanBeyondOneReadIsCutToIt) {
  auto index = BuiltAndReopened(kThreeTexts);
  // Stop setting 0 is used so that no sentence end shortens the span before the limit of one read
  // can.
  Use(*index, Permissive(5000, 0));
  ASSERT_TRUE(index->ComputeMIAssociation());
  const int32_t wide = index->MutualInfoList().Count();
  // This is the widest span the index takes, one less than the tokens of a read, as the word
  // itself needs a place too.
  Use(*index, Permissive(kMaxTokensReadAtOnce - 1, 0));
  ASSERT_TRUE(index->ComputeMIAssociation());
  EXPECT_EQ(index->MutualInfoList().Count(), wide);
}

TEST_F(Relationships, SortsFollowTheirColumns) {
  auto index = BuiltAndReopened(kThreeTexts);
  Use(*index, Permissive(3, 0));
  ASSERT_TRUE(index->ComputeMIAssociation());
  TMutualInfoList& list = index->MutualInfoList();
  ASSERT_GT(list.Count(), 3);
  // The first sort level is column 4, the f2 frequency. Passing -1 to DoASort keeps the levels set
  // here, while a column number would replace the first of them. The last row is inclusive, hence
  // Count() - 1.
  list.SetThreeSorts({4, 0, 0});
  list.SetASortAscends(0, true);
  list.DoASort(-1, 0, list.Count() - 1, false);
  for (int32_t i = 1; i < list.Count(); ++i) EXPECT_LE(list.MIData(i - 1).f2, list.MIData(i).f2);
  // Column 12 is the T score, now sorted downwards to show that the direction set for the level is
  // followed.
  list.SetThreeSorts({12, 0, 0});
  list.SetASortAscends(0, false);
  list.DoASort(-1, 0, list.Count() - 1, false);
  for (int32_t i = 1; i < list.Count(); ++i) EXPECT_GE(list.MIData(i - 1).scores[kT], list.MIData(i).scores[kT]);
  EXPECT_EQ(list.NumericalData(12, 0), list.MIData(0).scores[kT]);
  // A column of words has no number to give, nor has a row one past the end; both answer 1 instead
  // of failing.
  EXPECT_EQ(list.NumericalData(1, 0), 1.0f);
  EXPECT_EQ(list.NumericalData(2, list.Count()), 1.0f);
}

TEST_F(Relationships, ListStreamRoundTrips) {
  auto index = BuiltAndReopened(kThreeTexts);
  Use(*index, Permissive(3, 0));
  ASSERT_TRUE(index->ComputeMIAssociation());
  TMutualInfoList& list = index->MutualInfoList();
  platform::TMemoryStream stream;
  ASSERT_TRUE(list.SaveToStream(stream));
  TMutualInfoList copy(u"", list.fSettings, 1252, 1033);
  // Saving leaves the position at the end of the stream, so reading must go back to the start
  // first.
  stream.Seek(0);
  ASSERT_TRUE(copy.ReadFromStream(stream));
  EXPECT_EQ(copy.fSourceIndexFilename, list.fSourceIndexFilename);
  ASSERT_EQ(copy.Count(), list.Count());
  for (int32_t i = 0; i < list.Count(); ++i) {
    // The scores are compared for equality, not nearness, since a float written and read back must
    // not change at all.
    const TMutualInfo_rec &a = list.MIData(i), &b = copy.MIData(i);
    EXPECT_EQ(a.p1, b.p1);
    EXPECT_EQ(a.p2, b.p2);
    EXPECT_EQ(a.w1, b.w1);
    EXPECT_EQ(a.w2, b.w2);
    EXPECT_EQ(a.joint, b.joint);
    EXPECT_EQ(a.scores, b.scores);
  }
  // Cut anywhere, the stream is refused.
  for (std::size_t cut : {std::size_t{3}, std::size_t{20}, stream.Bytes().size() - 1}) {
    // The cuts fall inside the first four bytes, a little further on, and just before the last
    // byte. A stream that is only too short makes reading return false; it does not throw.
    platform::TMemoryStream shorter(std::vector<uint8_t>(stream.Bytes().begin(), stream.Bytes().begin() + cut));
    EXPECT_FALSE(copy.ReadFromStream(shorter)) << cut;
  }
}

TEST(RelationshipList, OldestEntriesMoveTheirScores) {
  // An entry of list version 2: a 32-byte fixed part whose spares held MI,
  // Z and log-likelihood, then the two 8-bit words and no type numbers.
  platform::TMemoryStream old;
  // Five whole numbers and three floats of four bytes each make up the 32 bytes. The fourth number
  // is the joint count, and the floats stand in the order MI, Z, log-likelihood.
  for (int32_t v : {1, 20, 30, 4, 2}) platform::WriteInt32(old, v);
  for (float v : {3.5f, 2.25f, 12.0f}) platform::WriteFloat(old, v);
  platform::WriteUnknownLengthPointer(old, std::string("OF"));
  platform::WriteUnknownLengthPointer(old, std::string("THE"));
  old.Seek(0);
  TMutualInfoList list(u"", {}, 1252, 1033);
  // The entry learns the layout from its list, so the version must be set before the entry is
  // read.
  list.SetVersionNumber(2);
  TMutualInfoEntry entry(&list, false);
  ASSERT_TRUE(entry.ReadFromStream(old, false));
  // Reaching the end exactly shows that the reader did not look for the type numbers, which this
  // version lacks.
  EXPECT_TRUE(old.AtEnd());
  const TMutualInfo_rec& r = entry.Data();
  EXPECT_EQ(r.joint, 4);
  EXPECT_EQ(r.scores[kMI], 3.5f);
  EXPECT_EQ(r.scores[kZ], 2.25f);
  EXPECT_EQ(r.scores[kLogLikelihood], 12.0f);
  // A score the old entry never held stays 0, and the spare field is emptied once its value has
  // moved to scores.
  EXPECT_EQ(r.scores[kDice], 0.0f);
  EXPECT_EQ(r.spareMI, 0.0f);
  EXPECT_EQ(r.p2, u"THE");
}

TEST(RelationshipList, StreamsNamedTheOldWayAreReadAndForeignOnesRefused) {
  TMutualInfoList saved(u"ix", {}, 1252, 1033);
  saved.AddPair({1, 2, 3, 1, 1, 0, 0, 0, {}, 5, 6, u"A", u"B"});
  platform::TMemoryStream current;
  ASSERT_TRUE(saved.SaveToStream(current));
  // The older form: the name as a counted string, then the list.
  platform::TMemoryStream older;
  platform::WriteAString(older, u"old");
  // The first 12 bytes are what the current form puts before the list, so the list's own bytes now
  // follow the old name. The number must change if anything before the list changes its length,
  // including the name given to saved.
  older.Write(current.Bytes().data() + 4 + 4 + 4, current.Bytes().size() - 12);
  older.Seek(0);
  TMutualInfoList list(u"", {}, 1252, 1033);
  ASSERT_TRUE(list.ReadFromStream(older));
  EXPECT_EQ(list.fSourceIndexFilename, u"old");
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.MIData(0).p2, u"B");

  // A stream that opens like neither form throws, unlike a shortened one, for which reading
  // returns false.
  platform::TMemoryStream foreign(std::vector<uint8_t>{1, 2, 3, 4, 0, 0, 0, 0});
  EXPECT_THROW(list.ReadFromStream(foreign), EIndexError);
}

// This builds a record without an index. f1 and joint are the same in every record, so sorts can
// tell the rows apart only by their words, f2 and T.
TMutualInfo_rec Pair(const char16_t* w1, const char16_t* w2, int32_t f2, float t) {
  TMutualInfo_rec r;
  r.p1 = w1;
  r.p2 = w2;
  r.f1 = 10;
  r.f2 = f2;
  r.joint = 3;
  r.scores[kT] = t;
  return r;
}

// Words: "ab" and "\u00e1c" collate a, \u00e1 (a with acute), then b in
// Spanish and English alike, while code units put \u00e1 after every
// unaccented letter.
void FillSmallList(TMutualInfoList& list) {
  // The rows are chosen so that sorting by word 1, word 2, f2 or T gives four different orders,
  // none of them the order of adding. A sort by the wrong column, or no sort at all, therefore
  // shows.
  list.AddPair(Pair(u"zeta", u"\u00e1c", 5, 0.5f));
  list.AddPair(Pair(u"\u00e1c", u"ab", 1, 2.0f));
  list.AddPair(Pair(u"ab", u"zeta", 3, 1.0f));
}

std::vector<std::u16string> Words1(const TMutualInfoList& list) {
  std::vector<std::u16string> words;
  for (int32_t i = 0; i < list.Count(); ++i) words.push_back(list.MIData(i).p1);
  return words;
}

TEST(RelationshipList, AColumnSortOrdersByThatColumnAndWordsCollateInTheListsLanguage) {
  const struct {
    int32_t column;
    std::vector<std::u16string> words1;
  } cases[] = {
      {1, {u"ab", u"\u00e1c", u"zeta"}},
      {3, {u"\u00e1c", u"zeta", u"ab"}},  // by word 2: ab, \u00e1c, zeta
      {4, {u"\u00e1c", u"ab", u"zeta"}},  // by f2
      {12, {u"zeta", u"ab", u"\u00e1c"}},  // by T
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    // Each case gets a new list, so its lower sort levels are still those a list starts with.
    TMutualInfoList list(u"", {}, 1252, 1033);
    FillSmallList(list);
    list.SetASortAscends(0, true);
    // The column given becomes the first sort level and leaves the others alone, which the last
    // two checks confirm.
    list.DoASort(c.column, 0, list.Count() - 1, false);
    EXPECT_EQ(Words1(list), c.words1);
    EXPECT_EQ(list.fsort_system[0], TMutualInfoList::IntegerToSort(c.column));
    EXPECT_EQ(list.GetThreeWaySortItemIndex(1), 7) << "the lower levels stay";
  }
}

TEST(RelationshipList, FindsSeekTheWordTheListIsSortedBy) {
  TMutualInfoList list(u"", {}, 1252, 1033);
  FillSmallList(list);
  list.SetASortAscends(0, true);
  const struct {
    int32_t column;
    const char16_t* word;
    const char16_t* found_word1;  // nullptr: not found
  } cases[] = {
      {1, u"\u00e1c", u"\u00e1c"}, {1, u"zeta", u"zeta"}, {1, u"b", nullptr},
      {3, u"\u00e1c", u"zeta"},     {3, u"ab", u"\u00e1c"}, {3, u"\u00e1", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + " " + platform::Utf16ToUtf8(c.word));
    list.DoASort(c.column, 0, list.Count() - 1, false);
    // Halving works only on rows in ascending order of the word sought, so this flag must be true
    // for the finds below to test it.
    ASSERT_TRUE(list.SortSettings.sort_is_alph_ascending) << "finds halve the list";
    for (const bool eight_bit : {false, true}) {
      // The word is sought in both its 8-bit and its 16-bit form, and the form must not change the
      // row found.
      const datamodel::TStoredWord w = datamodel::MakeStoredWord(c.word, !eight_bit, 1252);
      const int32_t found = list.Find_Word(w);
      if (c.found_word1 == nullptr) {
        EXPECT_EQ(found, -1);
      } else {
        ASSERT_GE(found, 0);
        EXPECT_EQ(list.MIData(found).p1, c.found_word1);
      }
    }
  }
  // From here the rows are not sorted again; only the comparison and the flag change. With the
  // flag off a find may not rely on the order of the rows, and zeta is found as word 2 in the row
  // of ab.
  list.SetCompareFunct(TMISort_system::MI_by_word2);
  list.SortSettings.sort_is_alph_ascending = false;
  EXPECT_EQ(list.MIData(list.Find_Word(datamodel::TStoredWord(std::u16string(u"zeta")))).p1, u"ab");
  // A sort by frequency names no word column, so zeta is now sought in word 1 and another row
  // answers.
  list.SetCompareFunct(TMISort_system::MI_by_freq2);
  EXPECT_EQ(list.MIData(list.Find_Word(datamodel::TStoredWord(std::u16string(u"zeta")))).p1, u"zeta");
}

TEST(RelationshipList, ResortInAnotherLanguageOrdersItsWordsAnew) {
  TMutualInfoList list(u"", {}, 1252, 1033);
  for (const char16_t* w : {u"zebra", u"\u00f6l", u"ost"}) list.AddPair(Pair(w, u"x", 1, 1));
  list.SetASortAscends(0, true);
  list.CompleteResort(1033, 1, 0, list.Count() - 1, false);
  EXPECT_EQ(Words1(list), (std::vector<std::u16string>{u"\u00f6l", u"ost", u"zebra"}));
  list.CompleteResort(1053, 1, 0, list.Count() - 1, false);  // Swedish: \u00f6 after z
  // The list keeps the language of its last resort, and the words must be collated anew for it,
  // not taken from earlier keys.
  EXPECT_EQ(list.LCID(), 1053u);
  EXPECT_EQ(Words1(list), (std::vector<std::u16string>{u"ost", u"zebra", u"\u00f6l"}));
}

TEST(RelationshipList, GridCellsShowBothWordsTheCategoryAndTheNumbers) {
  TMutualInfoList list(u"", {}, 1252, 1033);
  FillSmallList(list);
  // The category goes to list row 1, counted from 0. In the grid that is row 2, as row 0 there
  // holds the headings.
  list.SetACategoryString(1, 14, u"noun");
  list.GridHeadings().LoadStandardSet(platform::list_type::MutualInformation);
  ASSERT_EQ(list.GridHeadings().Count(), 15);
  const struct {
    int32_t column, row;
    datamodel::TDataKind kind;
    const char16_t* text;
    double value;
  } cases[] = {
      {1, 2, datamodel::TDataKind::Text, u"\u00e1c", 0},
      {3, 2, datamodel::TDataKind::Text, u"ab", 0},
      {14, 2, datamodel::TDataKind::Text, u"noun", 0},
      {14, 1, datamodel::TDataKind::Text, u"", 0},
      {4, 3, datamodel::TDataKind::WholeNumber, nullptr, 3},
      {12, 1, datamodel::TDataKind::Decimal, nullptr, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
    // DrawgridDataRec takes the row by reference and turns the grid row into a list row, so each
    // call needs a variable of its own: grid row 2 comes back as 1.
    int32_t row = c.row;
    const datamodel::drawgrid_data_rec rec = list.DrawgridDataRec(c.column, row, TMutualInfoList::kGridKind, false);
    EXPECT_EQ(row, c.row - 1);
    EXPECT_EQ(rec.data_kind, c.kind);
    // A case without a text is a number. It is compared as a float, the precision in which scores
    // are kept.
    if (c.text) EXPECT_EQ(rec.text, c.text);
    else EXPECT_FLOAT_EQ(static_cast<float>(rec.value), static_cast<float>(c.value));
  }
  // Row 0 returns the heading's caption instead of a record's data.
  int32_t heading_row = 0;
  EXPECT_EQ(list.DrawgridDataRec(1, heading_row, TMutualInfoList::kGridKind, false).text,
            list.GridHeadings().GetHeadingCaption(1));
}

TEST_F(Relationships, SettingsDescriptionNamesTheChoices) {
  auto index = BuiltAndReopened(kThreeTexts);
  platform::TMutual_info_settings32 s = Permissive(3, 2);
  s.SetOmitSelfPairs(true);
  // No relationships are computed here, since the description is made from the settings alone.
  Use(*index, s);
  const std::u16string text = index->MISettingsAsString();
  // The parts are matched letter by letter against the text as it is put together, repeated words
  // included, so a change of wording in the description must be made here as well.
  for (const char16_t* part : {u"mutual information", u"only to the right", u"omit when word 1 = word 2",
                               u"Numbers included: False", u"Stop at stop at a sentence break"})
    EXPECT_NE(text.find(part), std::u16string::npos) << platform::Utf16ToUtf8(part);
}

}  // namespace
}  // namespace qm::wordlists
