// Keyness, the keyness record and p values against the worked cases.
#include "platform/maths/keyness.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "tests/platform/maths/worked_cases.h"

namespace qm::platform {
namespace {

using testing::CaseName;
using testing::NearRelative;
using testing::Number;
using testing::ReadWorkedCases;
using testing::TWorkedCase;

// Checks keyness, its p value and the record CalcX2 builds against worked rows, then the inputs
// and formats the rows do not cover. Procedure 0 is chi-square with Yates's correction, and
// another value means log-likelihood. The p value tests feed on KeynessOf's own result, so an
// error there shows in both. The record is also turned to bytes and back, which fixes the place
// and byte order of its fields.
constexpr double kDoubleTolerance = 1e-9;
// For the record's keyness, a 4-byte float with about seven significant digits: it could not meet
// the tolerance used for doubles.
constexpr double kFloatTolerance = 1e-6;

// One worked table: a and b are the word's frequencies in the text and the reference, c and d the
// token totals of the same two.
class KeynessCases : public ::testing::TestWithParam<TWorkedCase> {
 protected:
  int32_t a() const { return static_cast<int32_t>(Number(GetParam(), "a_text_freq")); }
  int32_t b() const { return static_cast<int32_t>(Number(GetParam(), "b_ref_freq")); }
  int32_t c() const { return static_cast<int32_t>(Number(GetParam(), "c_text_tokens")); }
  int32_t d() const { return static_cast<int32_t>(Number(GetParam(), "d_ref_tokens")); }
  double Expected(const char* column) const { return Number(GetParam(), column); }
};

TEST_P(KeynessCases, KeynessInDoubleMatchesBothProcedures) {
  EXPECT_TRUE(NearRelative(KeynessOf(a(), b(), c(), d(), 1), Expected("loglikelihood_g2"), kDoubleTolerance));
  EXPECT_TRUE(NearRelative(KeynessOf(a(), b(), c(), d(), 0), Expected("chisquare_yates"), kDoubleTolerance));
  // Procedure values other than 0 mean log-likelihood.
  EXPECT_EQ(KeynessOf(a(), b(), c(), d(), 7), KeynessOf(a(), b(), c(), d(), 1));
}

TEST_P(KeynessCases, PValuesMatch) {
  // From the keyness in full precision: the p value magnifies the rounding
  // of the keyness column.
  EXPECT_TRUE(NearRelative(PValueOfKeyness(KeynessOf(a(), b(), c(), d(), 1)), Expected("p_of_g2"), kDoubleTolerance));
  EXPECT_TRUE(NearRelative(PValueOfKeyness(KeynessOf(a(), b(), c(), d(), 0)), Expected("p_of_chisquare"), kDoubleTolerance));
}

TEST_P(KeynessCases, RecordHoldsFrequenciesKeynessAndExtraMeasures) {
  for (uint8_t procedure : {0, 1}) {
    // CalcX2 takes the same four numbers as KeynessOf, but paired: frequencies first, then totals,
    // the text before the reference in each.
    const TKeynessRec rec = CalcX2({a(), b()}, {c(), d()}, procedure);
    const char* keyness_column = procedure == 0 ? "chisquare_yates" : "loglikelihood_g2";
    EXPECT_EQ(rec.freq_text, a());
    EXPECT_EQ(rec.freq_ref, b());
    // CalcX2 is given no file count, so this field stays 0.
    EXPECT_EQ(rec.n_files, 0);
    EXPECT_TRUE(NearRelative(rec.keyness, Expected(keyness_column), kFloatTolerance));
    // The expected frequencies, log ratio and percentage difference come from the table alone, so
    // both procedures must give the same.
    EXPECT_TRUE(NearRelative(rec.expected_text, Expected("e1"), kDoubleTolerance));
    EXPECT_TRUE(NearRelative(rec.expected_ref, Expected("e2"), kDoubleTolerance));
    EXPECT_TRUE(NearRelative(rec.log_ratio, Expected("log_ratio"), kDoubleTolerance));
    EXPECT_TRUE(NearRelative(rec.percent_diff, Expected("pct_diff"), kDoubleTolerance));
  }
}

std::vector<TWorkedCase> AllKeynessCases() { return ReadWorkedCases("keyness_cases.csv"); }

INSTANTIATE_TEST_SUITE_P(Worked, KeynessCases, ::testing::ValuesIn(AllKeynessCases()),
                         [](const auto& info) {
                           return CaseName(info.param, {"a_text_freq", "b_ref_freq", "c_text_tokens",
                                                        "d_ref_tokens"});
                         });

TEST(CalcX2, TablesThatCannotBeFormedGiveZeroes) {
  struct TCase {
    TInt32Pair freqs, totals;
  };
  const TCase cases[] = {
      {{5, 5}, {0, 1000}},     // no text tokens
      {{5, 5}, {1000, 0}},     // no reference tokens
      {{5, 5}, {-10, 1000}},   // negative total
      {{-1, 5}, {1000, 1000}}, // negative frequency
      {{2000, 5}, {1000, 1000}},  // more hits than tokens
      {{5, 2000}, {1000, 1000}},
  };
  // The frequencies come back as given, even a negative one; only the computed fields are zero.
  // 2000 hits in 1000 tokens would leave -1000 tokens for all other words.
  for (const TCase& c : cases) {
    for (uint8_t procedure : {0, 1}) {
      const TKeynessRec rec = CalcX2(c.freqs, c.totals, procedure);
      EXPECT_EQ(rec.freq_text, c.freqs[0]);
      EXPECT_EQ(rec.freq_ref, c.freqs[1]);
      EXPECT_EQ(rec.keyness, 0.0f);
      EXPECT_EQ(rec.expected_text, 0.0);
      EXPECT_EQ(rec.expected_ref, 0.0);
      EXPECT_EQ(rec.log_ratio, 0.0);
      EXPECT_EQ(rec.percent_diff, 0.0);
    }
  }
}

TEST(CalcX2, LargestTotalsDoNotOverflow) {
  // The two totals add up to 4294967294, twice what an int32_t holds, so the sums have to be made
  // in a wider type.
  const int32_t big = std::numeric_limits<int32_t>::max();
  const TKeynessRec rec = CalcX2({big / 2, big / 4}, {big, big}, 1);
  EXPECT_GT(rec.keyness, 0.0f);
  EXPECT_TRUE(std::isfinite(rec.keyness));
}

TEST(KeynessRec, BytesSitAtTheirOffsetsAndReadBack) {
  TKeynessRec rec;
  rec.freq_text = 0x01020304;
  rec.freq_ref = -2;
  rec.keyness = -1.5f;
  rec.n_files = 7;
  rec.expected_text = 0.25;
  rec.expected_ref = 1e300;
  rec.log_ratio = -3.0;
  rec.percent_diff = 19900;
  const auto bytes = KeynessRecToBytes(rec);

  // The lowest byte comes first: 0x01020304 starts with 04, and -2, which is 0xFFFFFFFE, has FE at
  // 4 and FF at 7. The fields checked here begin at 0, 4, 8, 12 and 16.
  EXPECT_EQ(bytes[0], 0x04);
  EXPECT_EQ(bytes[3], 0x01);
  EXPECT_EQ(bytes[4], 0xFE);
  EXPECT_EQ(bytes[7], 0xFF);
  EXPECT_EQ(bytes[11], 0xBF);  // -1.5f is 0xBFC00000
  EXPECT_EQ(bytes[10], 0xC0);
  EXPECT_EQ(bytes[12], 7);
  EXPECT_EQ(bytes[23], 0x3F);  // 0.25 is 0x3FD0000000000000
  EXPECT_EQ(bytes[22], 0xD0);

  // No two fields hold the same value, so fields exchanged on the way would show. The comparison
  // is exact, as bytes carry no rounding.
  const TKeynessRec back = KeynessRecFromBytes(bytes);
  EXPECT_EQ(back.freq_text, rec.freq_text);
  EXPECT_EQ(back.freq_ref, rec.freq_ref);
  EXPECT_EQ(back.keyness, rec.keyness);
  EXPECT_EQ(back.n_files, rec.n_files);
  EXPECT_EQ(back.expected_text, rec.expected_text);
  EXPECT_EQ(back.expected_ref, rec.expected_ref);
  EXPECT_EQ(back.log_ratio, rec.log_ratio);
  EXPECT_EQ(back.percent_diff, rec.percent_diff);
}

TEST(SwapAround, ExchangesThePair) {
  TInt32Pair totals{10, 20};
  SwapAround(totals);
  // The brackets keep the macro from reading the comma inside the braces as one between its
  // arguments.
  EXPECT_EQ(totals, (TInt32Pair{20, 10}));
}

TEST(PValueOfKeyness, LandmarksAndSymmetry) {
  struct TCase {
    double keyness, p;
  };
  // Critical values of chi-square with one degree of freedom.
  const TCase cases[] = {{0, 1}, {3.841458820694124, 0.05}, {6.634896601021214, 0.01},
                         {10.827566170662733, 0.001}, {15.136705226623606, 0.0001}};
  for (const TCase& c : cases) {
    EXPECT_TRUE(NearRelative(PValueOfKeyness(c.keyness), c.p, 1e-9)) << c.keyness;
    // The p value depends on the size of the keyness, not its sign.
    EXPECT_EQ(PValueOfKeyness(-c.keyness), PValueOfKeyness(c.keyness));
  }
  // A keyness that is not a number gives the p value of keyness 0.
  EXPECT_EQ(PValueOfKeyness(std::nan("")), 1.0);
}

TEST(PValueStr, SixSignificantDigits) {
  struct TCase {
    double p;
    std::u16string text;
  };
  // The float 0.000001f widens to about 9.99999997e-07, which six digits round back to 1e-06.
  // 0.0001 is still written out, while 0.000001 takes an exponent.
  const TCase cases[] = {{0.05, u"0.05"}, {0.0001, u"0.0001"}, {0.000001, u"1e-06"},
                         {static_cast<double>(0.000001f), u"1e-06"}, {1, u"1"}, {0, u"0"}};
  for (const TCase& c : cases) EXPECT_EQ(PValueStr(c.p), c.text) << c.p;
}

}  // namespace
}  // namespace qm::platform
