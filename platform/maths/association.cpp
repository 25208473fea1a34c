// Association scores of word pairs.
#include "platform/maths/association.h"

#include <cmath>
#include <optional>

#include "platform/maths/contingency.h"

namespace qm::platform {

namespace {

// Counts that describe a possible corpus: the words occur, they occur
// together at least once, no more often than either occurs alone, and the
// corpus holds them all.
bool PairIsScorable(int32_t f1, int32_t f2, int32_t joint, int32_t total) {
  // The sum is taken in 64 bits because two large frequencies can exceed int32_t. With f1 = 60, f2
  // = 50 and joint = 10, the corpus needs at least 100 tokens.
  return f1 > 0 && f2 > 0 && joint > 0 && total > 0 && joint <= f1 && joint <= f2 &&
         static_cast<int64_t>(f1) + f2 - joint <= total;
}

std::optional<double> MutualInformationOfPower(int32_t f1, int32_t f2, int32_t joint,
                                               int32_t total, int power) {
  if (!PairIsScorable(f1, f2, joint, total)) return std::nullopt;
  const double j = joint;
  // Computed in double, as the products can exceed the integer range. For joint 8, f1 16, f2 32
  // and total 1024, power 1 gives log2(16) = 4 and power 3 gives log2(1024) = 10.
  return std::log2(std::pow(j, power) * total / (static_cast<double>(f1) * f2));
}

std::optional<double> ZOf(int32_t f1, int32_t f2, int32_t joint, int32_t total, int64_t span) {
  // With a positive span and positive frequencies, expected is above zero, which the division and
  // the root below need.
  if (!PairIsScorable(f1, f2, joint, total) || span <= 0) return std::nullopt;
  // For f1 100, f2 50, span 10 and total 10000, 5 joint occurrences are expected; 15 observed ones
  // score 10 / sqrt(5), about 4.47.
  const double expected = static_cast<double>(f1) * f2 * span / total;
  return (joint - expected) / std::sqrt(expected);
}

std::optional<double> TOf(int32_t f1, int32_t f2, int32_t joint, int32_t total) {
  if (!PairIsScorable(f1, f2, joint, total)) return std::nullopt;
  // For f1 100, f2 50, joint 16 and total 10000 this is (16 - 0.5) / 4 = 3.875.
  return (joint - static_cast<double>(f1) * f2 / total) / std::sqrt(static_cast<double>(joint));
}

std::optional<double> OakesOf(int32_t f1, int32_t f2, int32_t joint, int32_t total) {
  if (!PairIsScorable(f1, f2, joint, total)) return std::nullopt;
  // The check above keeps all four cells from going negative. The counts 100, 50, 16 and 10000
  // give the cells 16, 84, 34 and 9866, which add up to the total again.
  return LogLikelihoodG2({static_cast<double>(joint), static_cast<double>(f1) - joint,
                          static_cast<double>(f2) - joint,
                          static_cast<double>(total) - f1 - f2 + joint});
}

std::optional<double> ScoreOf(TMutualInfoProc measure, int32_t joint, int32_t f1, int32_t f2,
                              int32_t total, int32_t span) {
  switch (measure) {
    case TMutualInfoProc::mi_dice:
      // Dice needs only a positive sum of frequencies. A joint count of 0 thus scores 0 here,
      // where the other measures give no score.
      if (f1 + static_cast<int64_t>(f2) <= 0) return std::nullopt;
      return Dice_Coefficient(joint, f1, f2);
    case TMutualInfoProc::mi_specific_mutual_information:
      return MutualInformationOfPower(f1, f2, joint, total, 1);
    case TMutualInfoProc::mi_mi3: return MutualInformationOfPower(f1, f2, joint, total, 3);
    // The caller's span covers one side of the node and ZOf wants both: 5 becomes 10. The doubling
    // is done in 64 bits so that it cannot overflow.
    case TMutualInfoProc::mi_z_score: return ZOf(f1, f2, joint, total, 2 * static_cast<int64_t>(span));
    case TMutualInfoProc::mi_log_likelihood: return OakesOf(f1, f2, joint, total);
    case TMutualInfoProc::mi_t_score: return TOf(f1, f2, joint, total);
  }
  // Reached when measure holds a number outside the enum, for instance after a cast.
  return std::nullopt;
}

}  // namespace

double Dice_Coefficient(int32_t joint, int32_t n1, int32_t n2) {
  const double sum = static_cast<double>(n1) + n2;
  return sum == 0 ? 0 : 2.0 * joint / sum;
}

double SpecificMutualInformation(int32_t f1, int32_t f2, int32_t joint, int32_t total) {
  // A result of 0 is ambiguous: it is also the true score when the pair occurs exactly as often as
  // chance predicts.
  return MutualInformationOfPower(f1, f2, joint, total, 1).value_or(0);
}

double MI3(int32_t f1, int32_t f2, int32_t joint, int32_t total) {
  return MutualInformationOfPower(f1, f2, joint, total, 3).value_or(0);
}

double Z_Score(int32_t f1, int32_t f2, int32_t joint, int32_t total, int32_t span) {
  // The span is passed on undoubled, unlike in ScoreOf, so it must already cover both sides.
  return ZOf(f1, f2, joint, total, span).value_or(0);
}

double T_Score(int32_t f1, int32_t f2, int32_t joint, int32_t total) {
  return TOf(f1, f2, joint, total).value_or(0);
}

double Log_Likelihood_SameCorpus_Oakes(int32_t f1, int32_t f2, int32_t joint, int32_t total) {
  return OakesOf(f1, f2, joint, total).value_or(0);
}

double RelationshipComputation(TMutualInfoProc measure, int32_t joint, int32_t node_freq,
                               int32_t collocate_freq, int32_t total, int32_t span) {
  return ScoreOf(measure, joint, node_freq, collocate_freq, total, span).value_or(kNoAssociationScore);
}

std::u16string MutualInfoChoices(uint8_t measure) {
  // Indexed by the enum's numbers, so the names must keep the order of TMutualInfoProc.
  static const char16_t* const kNames[kMutualInfoProcCount] = {
      u"Dice coefficient", u"specific mutual information", u"MI3",
      u"Z score", u"log-likelihood", u"T score"};
  return measure < kMutualInfoProcCount ? kNames[measure] : u"";
}

bool PassesRelationshipThresholdTests(const std::array<float, kMutualInfoProcCount>& scores,
                                      const TConcgramMutualChecks& checks) {
  int passed = 0;
  for (int i = 0; i < kMutualInfoProcCount; ++i)
    if (scores[i] >= checks.thresholds[i]) ++passed;
  // Thresholds left at their default of 0 still take part: a score of 0 or more passes them, which
  // is enough when any score suffices, while one negative score fails the test that needs all six.
  return checks.any_score_suffices ? passed > 0 : passed == kMutualInfoProcCount;
}

}  // namespace qm::platform
