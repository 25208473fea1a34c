// Strength of association between two words of one corpus: f1 and f2 are
// their frequencies, joint how often they occur together, total the tokens
// of the corpus. A score that cannot be computed (a zero frequency or total,
// or counts that do not fit together) is 0; RelationshipComputation gives
// kNoAssociationScore instead, the "none" its callers test for.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qm::platform {

// 2 joint / (n1 + n2); 0 when n1 + n2 is 0.
double Dice_Coefficient(int32_t joint, int32_t n1, int32_t n2);
// log2(joint N / (f1 f2)).
double SpecificMutualInformation(int32_t f1, int32_t f2, int32_t joint, int32_t total);
// log2(joint^3 N / (f1 f2)).
double MI3(int32_t f1, int32_t f2, int32_t joint, int32_t total);
// (joint - E) / sqrt(E) with E = f1 f2 span / N; span is the number of
// positions looked at round the node (twice the span to one side).
double Z_Score(int32_t f1, int32_t f2, int32_t joint, int32_t total, int32_t span);
// (joint - f1 f2 / N) / sqrt(joint).
double T_Score(int32_t f1, int32_t f2, int32_t joint, int32_t total);
// G2 of the table (joint, f1 - joint / f2 - joint, N - f1 - f2 + joint).
double Log_Likelihood_SameCorpus_Oakes(int32_t f1, int32_t f2, int32_t joint, int32_t total);

// The six measures in the order relationship records store their scores;
// a key-word database's association statistic uses the same numbers.
enum class TMutualInfoProc : uint8_t {
  mi_dice = 0,
  mi_specific_mutual_information = 1,
  mi_mi3 = 2,
  mi_z_score = 3,
  mi_log_likelihood = 4,
  mi_t_score = 5,
};
inline constexpr int kMutualInfoProcCount = 6;

inline constexpr float kNoAssociationScore = -8.5e37f;

// The score of one measure for a node word and a collocate; span is the
// span to one side. kNoAssociationScore when the score cannot be computed
// or the measure is unknown.
double RelationshipComputation(TMutualInfoProc measure, int32_t joint, int32_t node_freq,
                               int32_t collocate_freq, int32_t total, int32_t span);

// The name of a measure for exports and settings descriptions; empty for a
// number outside the six.
std::u16string MutualInfoChoices(uint8_t measure);

// Thresholds of the six measures, in the order above, and whether one
// passing score is enough (otherwise all six must pass).
struct TConcgramMutualChecks {
  std::array<float, kMutualInfoProcCount> thresholds{};
  bool any_score_suffices = false;
};

// A score passes when it is at least its threshold.
bool PassesRelationshipThresholdTests(const std::array<float, kMutualInfoProcCount>& scores,
                                      const TConcgramMutualChecks& checks);

}  // namespace qm::platform
