// Association scores against the worked cases, and their undefined cases.
#include "platform/maths/association.h"

#include <gtest/gtest.h>

#include "tests/platform/maths/worked_cases.h"

namespace qm::platform {
namespace {

using testing::CaseName;
using testing::NearRelative;
using testing::Number;
using testing::TWorkedCase;

// Checks the association measures twice against the same worked rows: each called by itself, then
// chosen by number through RelationshipComputation, so that the two ways cannot drift apart. Where
// a score is undefined they differ on purpose: a measure gives 0.0, the chooser gives
// kNoAssociationScore. The last test checks how a set of scores, one for each measure, is held
// against its thresholds.
constexpr double kTolerance = 1e-9;

class AssociationCases : public ::testing::TestWithParam<TWorkedCase> {
 protected:
  int32_t Int(const char* column) const { return static_cast<int32_t>(Number(GetParam(), column)); }
  double Expected(const char* column) const { return Number(GetParam(), column); }
};

TEST_P(AssociationCases, EachMeasureMatches) {
  const int32_t j = Int("joint"), f1 = Int("f1"), f2 = Int("f2"), n = Int("N"), span = Int("span");
  // Dice_Coefficient takes the joint count first, the other measures take it after f1 and f2. All
  // are plain integers, so a swap would compile and only show as a wrong score.
  EXPECT_TRUE(NearRelative(Dice_Coefficient(j, f1, f2), Expected("dice"), kTolerance));
  EXPECT_TRUE(NearRelative(SpecificMutualInformation(f1, f2, j, n), Expected("mi"), kTolerance));
  EXPECT_TRUE(NearRelative(MI3(f1, f2, j, n), Expected("mi3"), kTolerance));
  EXPECT_TRUE(NearRelative(Z_Score(f1, f2, j, n, span), Expected("z"), kTolerance));
  EXPECT_TRUE(NearRelative(Log_Likelihood_SameCorpus_Oakes(f1, f2, j, n), Expected("loglikelihood"), kTolerance));
  EXPECT_TRUE(NearRelative(T_Score(f1, f2, j, n), Expected("t"), kTolerance));
}

TEST_P(AssociationCases, RelationshipComputationAgreesWithEachMeasure) {
  const int32_t j = Int("joint"), f1 = Int("f1"), f2 = Int("f2"), n = Int("N");
  // The relationship routine takes the span to one side; the worked span is
  // the number of positions, so only even spans map.
  const int32_t span = Int("span");
  // A span of 10 positions is 5 to a side. An odd one has no such half: 5 / 2 is 2, which would
  // stand for 4 positions.
  if (span % 2 != 0) GTEST_SKIP();
  const struct {
    TMutualInfoProc measure;
    const char* column;
  } measures[] = {{TMutualInfoProc::mi_dice, "dice"},
                  {TMutualInfoProc::mi_specific_mutual_information, "mi"},
                  {TMutualInfoProc::mi_mi3, "mi3"},
                  {TMutualInfoProc::mi_z_score, "z"},
                  {TMutualInfoProc::mi_log_likelihood, "loglikelihood"},
                  {TMutualInfoProc::mi_t_score, "t"}};
  for (const auto& m : measures)
    EXPECT_TRUE(NearRelative(RelationshipComputation(m.measure, j, f1, f2, n, span / 2), Expected(m.column), kTolerance))
        << m.column;
}

// googletest wants each name in a suite to be unique, so the columns named here have to tell the
// rows apart.
INSTANTIATE_TEST_SUITE_P(Worked, AssociationCases,
                         ::testing::ValuesIn(testing::ReadWorkedCases("association_cases.csv")),
                         [](const auto& info) { return CaseName(info.param, {"joint", "f1", "f2", "N"}); });

TEST(Association, UndefinedScoresGiveZeroOrNone) {
  struct TCase {
    int32_t f1, f2, joint, total;
  };
  // The last row fails by its sum: 600 + 600 - 1 joint is 1199 hits in a corpus of 1000. In the
  // row before it 11 joint hits exceed the 10 of either word.
  const TCase cases[] = {
      {0, 10, 1, 1000},   // a word that never occurs
      {10, 0, 1, 1000},
      {10, 10, 0, 1000},  // never together
      {10, 10, 1, 0},     // empty corpus
      {10, 10, 11, 1000}, // together more often than alone
      {600, 600, 1, 1000},  // more hits than the corpus holds
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(SpecificMutualInformation(c.f1, c.f2, c.joint, c.total), 0.0);
    EXPECT_EQ(MI3(c.f1, c.f2, c.joint, c.total), 0.0);
    EXPECT_EQ(Z_Score(c.f1, c.f2, c.joint, c.total, 4), 0.0);
    EXPECT_EQ(T_Score(c.f1, c.f2, c.joint, c.total), 0.0);
    EXPECT_EQ(Log_Likelihood_SameCorpus_Oakes(c.f1, c.f2, c.joint, c.total), 0.0);
    // Starts past dice, which takes no corpus total and so is not undefined by an empty corpus
    // alone; it is checked below with no hits at all, where its divisor would be 0.
    for (int m = 1; m < kMutualInfoProcCount; ++m)
      EXPECT_EQ(RelationshipComputation(static_cast<TMutualInfoProc>(m), c.joint, c.f1, c.f2, c.total, 2),
                kNoAssociationScore)
          << m;
  }
  EXPECT_EQ(Dice_Coefficient(0, 0, 0), 0.0);
  EXPECT_EQ(RelationshipComputation(TMutualInfoProc::mi_dice, 0, 0, 0, 10, 2), kNoAssociationScore);
  EXPECT_EQ(Z_Score(10, 10, 5, 1000, 0), 0.0);
  // The measures number 0 to 5, so 6 is the first value that names none.
  EXPECT_EQ(RelationshipComputation(static_cast<TMutualInfoProc>(6), 5, 10, 10, 1000, 2), kNoAssociationScore);
}

TEST(MutualInfoChoices, NamesTheSixMeasuresAndNothingElse) {
  EXPECT_EQ(MutualInfoChoices(1), u"specific mutual information");
  EXPECT_EQ(MutualInfoChoices(4), u"log-likelihood");
  EXPECT_EQ(MutualInfoChoices(6), u"");
}

TEST(PassesRelationshipThresholdTests, AllOrAnyScore) {
  TConcgramMutualChecks checks;
  // Thresholds and scores match by position. all_pass equals the thresholds exactly, so a score on
  // its threshold passes; one_fails misses only at position 3, with 1.99 against 2.
  checks.thresholds = {0.1f, 3, 10, 2, 6.63f, 2};
  const std::array<float, kMutualInfoProcCount> all_pass{0.1f, 3, 10, 2, 6.63f, 2};
  std::array<float, kMutualInfoProcCount> one_fails = all_pass;
  one_fails[3] = 1.99f;
  const std::array<float, kMutualInfoProcCount> none_pass{0, 0, 0, 0, 0, kNoAssociationScore};

  EXPECT_TRUE(PassesRelationshipThresholdTests(all_pass, checks));
  EXPECT_FALSE(PassesRelationshipThresholdTests(one_fails, checks));
  // The same scores now need one pass instead of six, so one_fails goes through and only none_pass
  // is refused.
  checks.any_score_suffices = true;
  EXPECT_TRUE(PassesRelationshipThresholdTests(one_fails, checks));
  EXPECT_FALSE(PassesRelationshipThresholdTests(none_pass, checks));
}

}  // namespace
}  // namespace qm::platform
