// TVector and TIntVector: size and element access, copying, length,
// checksums, arithmetic, searching, sorting and statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>
#include <vector>

#include "numeric/errors.h"
#include "numeric/vector.h"

namespace qm::numeric {
namespace {

// Loads small literal vectors, calls one operation and compares the elements, the returned figures
// or the number of notifications. Load resizes the vector before it writes, because writes beyond
// the size are dropped; Elements copies a vector out for comparison. Indices are 1-based and
// ranges include both ends; where a range is given backwards, the operation puts it in order.
// Vectors of different sizes make the arithmetic throw.
template <class TVec, class TElem>
void Load(TVec& v, std::initializer_list<TElem> values) {
  v.Resize(static_cast<int32_t>(values.size()));
  int32_t i = 1;
  for (TElem x : values) v.SetElem(i++, x);
}

std::vector<double> Elements(const TVector& v) {
  std::vector<double> out;
  for (int32_t i = 1; i <= v.NrOfElem(); ++i) out.push_back(v.GetElem(i));
  return out;
}

// Counts OnChange calls of a vector.
struct ChangeCounter {
  int count = 0;
  // The handler points at this counter, which must stay alive and in place while the vector can
  // still fire.
  TNotifyEvent Handler() {
    return [this](TComponent&) { ++count; };
  }
};

TEST(Vector, StartsWithOneEmptyElement) {
  TVector v(nullptr);
  EXPECT_EQ(v.NrOfElem(), 1);
  EXPECT_EQ(v.GetElem(1), 0.0);
  // Emptiness is about content: the count is 1 even now, and Clear brings back this state rather
  // than a count of 0.
  EXPECT_TRUE(v.IsEmpty());
  v.SetElem(1, 5.0);
  EXPECT_FALSE(v.IsEmpty());
  v.Clear();
  EXPECT_TRUE(v.IsEmpty());
  EXPECT_EQ(v.GetElem(1), 0.0);
}

TEST(Vector, ResizeRefusesCountsBelowOneAndKeepsTheCommonPart) {
  TVector v(nullptr);
  ChangeCounter changes;
  Load(v, {1.0, 2.0, 3.0});
  v.OnChange = changes.Handler();
  EXPECT_FALSE(v.Resize(0));
  EXPECT_FALSE(v.Resize(-2));
  v.SetNrOfElem(0);
  EXPECT_EQ(v.NrOfElem(), 3);
  // The present size is accepted but is no change, so nothing fires.
  EXPECT_TRUE(v.Resize(3));
  EXPECT_EQ(changes.count, 0);
  EXPECT_TRUE(v.Resize(5));
  EXPECT_EQ(changes.count, 1);
  EXPECT_EQ(Elements(v), (std::vector<double>{1, 2, 3, 0, 0}));
}

TEST(Vector, IgnoresAccessOutsideItsElements) {
  TVector v(nullptr);
  ChangeCounter changes;
  v.OnChange = changes.Handler();
  v.SetElem(0, 7.0);
  v.SetElem(2, 7.0);
  EXPECT_EQ(changes.count, 0);
  EXPECT_EQ(v.GetElem(-1), 0.0);
  EXPECT_EQ(v.GetElem(2), 0.0);
}

TEST(Vector, CloneFiresOncePerElementAndOnceAtTheEnd) {
  TVector source(nullptr), copy(nullptr);
  Load(source, {1.0, 2.0, 3.0});
  ChangeCounter changes;
  copy.OnChange = changes.Handler();
  copy.Clone(&source);
  EXPECT_EQ(Elements(copy), Elements(source));
  // The resize from 1 to 3 elements, the three elements, and the closing call.
  EXPECT_EQ(changes.count, 1 + 3 + 1);
}

TEST(Vector, CopyFromOrdersAndClampsTheSourceRange) {
  TVector source(nullptr), dest(nullptr);
  Load(source, {10.0, 20.0, 30.0, 40.0, 50.0});
  dest.Resize(4);
  // 4 and 2 are ordered to 2 .. 4 and copied to 2 .. 4. The destination keeps its own size, so its
  // element 1 stays 0.
  dest.CopyFrom(&source, 4, 2, 2);
  EXPECT_EQ(Elements(dest), (std::vector<double>{0, 20, 30, 40}));
  dest.CopyFrom(&source, 0, 99, 3);  // 1 .. 5 to 3 .. 7; 5 .. 7 dropped
  EXPECT_EQ(Elements(dest), (std::vector<double>{0, 20, 10, 20}));
}

TEST(Vector, LengthAndScaling) {
  TIntVector big(nullptr);
  // Each square is 2.5e9, beyond an int32, so the sum has to be formed in floating point.
  Load(big, {50000, 50000});
  EXPECT_NEAR(big.Leng(), 70710.678, 1e-3);
  TVector v(nullptr);
  Load(v, {3.0, 4.0});
  // The length is 5, so each element is multiplied by 2 / 5.
  v.SetLeng(2.0);
  EXPECT_DOUBLE_EQ(v.GetElem(1), 1.2);
  EXPECT_DOUBLE_EQ(v.GetElem(2), 1.6);
  TVector zero(nullptr);
  // A zero vector has no direction to scale along; its length would be the divisor.
  EXPECT_THROW(zero.SetLeng(1.0), ENumLibVectorError);
}

TEST(Vector, ChecksumsHaveOneRegisterPerElementByte) {
  TVector v(nullptr);
  TIntVector iv(nullptr);
  std::string eight, four;
  for (int i = 0; i < 8; ++i) eight += "D202EF8D";
  for (int i = 0; i < 4; ++i) four += "D202EF8D";
  EXPECT_EQ(v.CRCofData(), eight);
  EXPECT_EQ(iv.CRCofData(), four);
  v.SetElem(1, 1.0);
  EXPECT_EQ(v.CRCofData(), eight.substr(0, 48) + "6FBF1D916464C2B0");
}

TEST(Vector, ArithmeticNeedsEqualSizes) {
  TVector a(nullptr), b(nullptr), c(nullptr);
  Load(a, {1.0, 2.0});
  Load(b, {3.0, 5.0});
  Load(c, {1.0, 2.0, 3.0});
  a.Add(&b);
  EXPECT_EQ(Elements(a), (std::vector<double>{4, 7}));
  a.Subtract(&b);
  a.SMult(2.0);
  EXPECT_EQ(Elements(a), (std::vector<double>{2, 4}));
  // After the subtraction and doubling a is {2, 4}: 2 * 3 + 4 * 5. A null vector gives 0, whereas
  // a wrong size throws.
  EXPECT_DOUBLE_EQ(a.DotProduct(&b), 26.0);
  EXPECT_DOUBLE_EQ(a.DotProduct(nullptr), 0.0);
  try {
    a.Add(&c);
    FAIL();
  } catch (const ENumLibVectorError& e) {
    // The empty quotes hold the component's name, which is not set yet.
    EXPECT_STREQ(e.what(), "Component \"\": vectors have different dimensions");
  }
  a.SetName("A");
  EXPECT_THROW(a.DotProduct(&c), ENumLibVectorError);
}

TEST(Vector, IntegerArithmeticWrapsAround) {
  TIntVector a(nullptr), b(nullptr);
  Load(a, {INT32_MAX, 2});
  Load(b, {1, 3});
  a.Add(&b);
  // Overflow of signed integers is undefined in C++, so the wrapped results hold only if the sums
  // are formed in a way that defines them. Sum goes on from the wrapped value: INT32_MIN + 2 + 3.
  EXPECT_EQ(a.GetElem(1), INT32_MIN);
  EXPECT_EQ(a.Sum(1, 2), INT32_MIN + 5);
}

TEST(Vector, CorrelateShiftsTheOtherVector) {
  TVector a(nullptr), b(nullptr);
  Load(a, {1.0, 2.0, 3.0});
  Load(b, {4.0, 5.0});
  // Element i meets element i + shift of the other vector: with -1, a's 2 and 3 meet 4 and 5.
  // Elements without a partner add nothing, and the sum is not divided by their number.
  EXPECT_DOUBLE_EQ(a.Correlate(&b, 0), 1 * 4 + 2 * 5);
  EXPECT_DOUBLE_EQ(a.Correlate(&b, -1), 2 * 4 + 3 * 5);
}

TEST(Vector, EuclideanDistance) {
  TVector a(nullptr), b(nullptr);
  Load(a, {1.0, 2.0, 3.0});
  Load(b, {4.0, 6.0, 3.0});
  EXPECT_DOUBLE_EQ(a.EuclideanDistance(b), 5.0);
  TIntVector p(nullptr), q(nullptr);
  Load(p, {0, 0});
  Load(q, {60000, 80000});
  // The squared differences, 3.6e9 and 6.4e9, do not fit an int32.
  EXPECT_DOUBLE_EQ(p.EuclideanDistance(q), 100000.0);
  b.Resize(2);
  try {
    a.EuclideanDistance(b);
    FAIL();
  } catch (const ENumLibVectorError& e) {
    EXPECT_STREQ(e.what(), "EuclideanDistance: dimensions of vectors do not match");
  }
}

TEST(Vector, FindGivesTheNearestLowestIndex) {
  TVector v(nullptr);
  Load(v, {1.0, 2.0, 3.0, 4.0});
  EXPECT_EQ(v.Find(0, 0, 2.6), 3);
  // 2.5 is as far from 2 as from 3; the lower index wins, unlike in FindInSortedVector.
  EXPECT_EQ(v.Find(0, 0, 2.5), 2);
  // Searches 3 .. 4 only, and the result is still an index of the whole vector.
  EXPECT_EQ(v.Find(4, 3, 1.0), 3);
  Load(v, {1.0, 3.0, 3.0});
  EXPECT_EQ(v.Find(0, 0, 3.0), 2);
}

TEST(Vector, FindInSortedVectorBisects) {
  TVector up(nullptr), down(nullptr);
  Load(up, {1.0, 3.0, 5.0, 7.0, 9.0});
  Load(down, {9.0, 7.0, 5.0, 3.0, 1.0});
  EXPECT_EQ(up.FindInSortedVector(true, 7.0), 4);
  // 5 is 0.9 away and 7 is 1.1 away.
  EXPECT_EQ(up.FindInSortedVector(true, 5.9), 3);
  EXPECT_EQ(up.FindInSortedVector(true, 6.0), 4);  // a tie goes to the higher
  EXPECT_EQ(up.FindInSortedVector(true, 100.0), 5);
  EXPECT_EQ(down.FindInSortedVector(false, 3.2), 4);
  TVector one(nullptr);
  EXPECT_EQ(one.FindInSortedVector(true, 42.0), 1);
}

TEST(Vector, MinMaxCoversTheWholeIntegerRange) {
  TIntVector v(nullptr);
  // The smallest value is also the largest here, and 5e38 below exceeds the largest float. A
  // search started from narrower limits than the element type's would report its own start value.
  v.SetElem(1, INT32_MIN);
  int32_t lo = 0, hi = 0;
  v.MinMax(1, 1, lo, hi);
  EXPECT_EQ(lo, INT32_MIN);
  EXPECT_EQ(hi, INT32_MIN);
  TVector d(nullptr);
  Load(d, {5e38, 5e38});
  double dlo = 0, dhi = 0;
  d.MinMax(0, 9, dlo, dhi);
  EXPECT_EQ(dlo, 5e38);
  EXPECT_EQ(dhi, 5e38);
}

TEST(Vector, SortElemsSortsTheClampedRangeAndReportsEachExchange) {
  TVector v(nullptr);
  Load(v, {9.0, 4.0, 1.0, 3.0});
  int exchanges = 0;
  // The indices are those of the vector, not of the sorted range, and arrive with the lower one
  // first.
  v.OnSortExchange = [&](TComponent&, uint8_t what, int32_t i1, int32_t i2, int32_t first, int32_t last) {
    EXPECT_EQ(what, 0);
    EXPECT_LT(i1, i2);
    EXPECT_GE(i1, 2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
    ++exchanges;
  };
  // 5 and 2 become 2 .. 4, so the 9 in front stays out of the sort.
  v.SortElems(true, 5, 2);
  EXPECT_EQ(Elements(v), (std::vector<double>{9, 1, 3, 4}));
  EXPECT_GT(exchanges, 0);
  // The handler still demands i1 >= 2. That holds over the whole vector because 9, the largest, is
  // already first.
  v.SortElems(false, 1, 4);
  EXPECT_EQ(Elements(v), (std::vector<double>{9, 4, 3, 1}));
}

TEST(Vector, MirrorAndShuffleKeepTheElements) {
  TVector v(nullptr);
  Load(v, {1.0, 2.0, 3.0, 4.0, 5.0});
  v.Mirror();
  EXPECT_EQ(Elements(v), (std::vector<double>{5, 4, 3, 2, 1}));
  v.ShuffleElems();
  std::vector<double> shuffled = Elements(v);
  // The order after a shuffle is random, so only the set of values can be compared.
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, (std::vector<double>{1, 2, 3, 4, 5}));
}

struct TMeanVarCase {
  std::vector<double> values;
  int32_t lo, hi;
  double mean, variance;
};

TEST(VectorStatistics, MeanVar) {
  // The variance divides by n - 1: for 1 .. 4 the squared deviations add up to 5, giving 5 / 3.
  // The last case gives its range backwards.
  const TMeanVarCase cases[] = {
      {{1, 2, 3, 4}, 1, 4, 2.5, 5.0 / 3.0},
      {{5, 7}, 1, 2, 6.0, 2.0},     // two values have a computed variance
      {{5, 7}, 0, 0, 5.0, 0.0},     // (0, 0) is element 1 alone
      {{4, 4, 4}, 3, 1, 4.0, 0.0},
  };
  for (const TMeanVarCase& c : cases) {
    TVector v(nullptr);
    v.Resize(static_cast<int32_t>(c.values.size()));
    for (std::size_t i = 0; i < c.values.size(); ++i) v.SetElem(static_cast<int32_t>(i + 1), c.values[i]);
    // Values that no case expects, so a result left unwritten shows.
    double mean = -1, variance = -1;
    v.MeanVar(c.lo, c.hi, mean, variance);
    EXPECT_DOUBLE_EQ(mean, c.mean);
    EXPECT_NEAR(variance, c.variance, 1e-12);
  }
}

// Thirty values Base + Step * (i mod Period); the expected figures were
// computed with numpy. Summing squares in one pass leaves no digit of these
// variances (it gives 0 for the first).
struct TLargeMeanCase {
  double base, step;
  int period;
  double mean, variance;
};

// Works for both vector types by taking the element type from GetElem. The tolerance is relative,
// 1e-12 of the variance, so a small variance is held to as many digits as a large one.
template <class TVec>
void ExpectSteadyVariance(const TLargeMeanCase& c) {
  TVec v(nullptr);
  v.Resize(30);
  using TElem = std::remove_cvref_t<decltype(v.GetElem(1))>;
  for (int32_t i = 1; i <= 30; ++i) v.SetElem(i, static_cast<TElem>(c.base + c.step * (i % c.period)));
  double mean = 0, variance = 0;
  v.MeanVar(1, 30, mean, variance);
  EXPECT_DOUBLE_EQ(mean, c.mean);
  EXPECT_NEAR(variance, c.variance, 1e-12 * c.variance);
}

TEST(VectorStatistics, VarianceKeepsItsDigitsBesideALargeMean) {
  // i % 5 averages 2 over the thirty elements, so the mean is 1e9 - 1 + 0.5 * 2. The squares lie
  // near 1e18, where neighbouring doubles are 128 apart.
  ExpectSteadyVariance<TVector>({1e9 - 1.0, 0.5, 5, 1e9, 0.5172413793103449});
  ExpectSteadyVariance<TVector>({1e12, 0.25, 3, 1e12 + 0.25, 0.04310344827586207});
  // Thirty is no multiple of 7: the remainders add up to 87, hence the mean's 2.9. The largest
  // value, 2000000006, still fits an int32.
  ExpectSteadyVariance<TIntVector>({2000000000, 1, 7, 2000000002.9, 4.024137931034492});
}

TEST(VectorStatistics, OrderStatistics) {
  TVector v(nullptr);
  Load(v, {4.0, 1.0, 3.0, 2.0});
  double q1, q2, q3;
  EXPECT_TRUE(v.Quartiles(1, 4, q1, q2, q3));
  // Quartiles sit at position p * (n + 1) of the sorted values: 0.25 * 5 = 1.25, a quarter of the
  // way from 1 to 2.
  EXPECT_DOUBLE_EQ(q1, 1.25);
  EXPECT_DOUBLE_EQ(q2, 2.5);
  EXPECT_DOUBLE_EQ(q3, 3.75);
  EXPECT_EQ(v.GetElem(1), 4.0);  // the vector itself is not sorted
  EXPECT_TRUE(v.Quartiles(3, 3, q1, q2, q3));
  EXPECT_EQ(q1, 3.0);
  EXPECT_EQ(q3, 3.0);

  Load(v, {30.0, 10.0, 20.0});
  EXPECT_DOUBLE_EQ(v.Percentile(50, 1, 3), 20.0);
  EXPECT_DOUBLE_EQ(v.Percentile(100, 1, 3), 30.0);
  EXPECT_DOUBLE_EQ(v.Percentile(150, 1, 3), 30.0);
  // Percentile uses another rule, position 1 + p * (n - 1): 1 + 0.25 * 2 = 1.5, halfway between 10
  // and 20. Percentages above 100 give the largest value.
  EXPECT_DOUBLE_EQ(v.Percentile(25, 1, 3), 15.0);
  // The position is at or just under 3, the last element, where no higher neighbour exists to
  // interpolate with.
  EXPECT_DOUBLE_EQ(v.Percentile(99.99999999999999, 1, 3), 30.0);

  TIntVector iv(nullptr);
  Load(iv, {3, 1, 3, 2, 1});
  // 1 and 3 both occur twice; the smallest of the most frequent values wins, also when each occurs
  // once.
  EXPECT_EQ(iv.Mode(1, 5), 1);
  Load(iv, {7, 5, 6});
  EXPECT_EQ(iv.Mode(1, 3), 5);
}

TEST(VectorStatistics, MeansOfPositiveValues) {
  TVector v(nullptr);
  Load(v, {1.0, 2.0, 4.0});
  EXPECT_NEAR(v.GeometricMean(1, 3), 2.0, 1e-12);
  EXPECT_NEAR(v.HarmonicMean(1, 3), 3.0 / 1.75, 1e-12);
  Load(v, {4.0, 0.0, 9.0});
  // A zero makes the product 0, but the harmonic mean would need 1 / 0 and throws.
  EXPECT_EQ(v.GeometricMean(1, 3), 0.0);
  EXPECT_THROW(v.HarmonicMean(1, 3), ENumLibVectorError);
  // The negative value follows the zero, so a scan that stopped at the zero would miss it.
  Load(v, {4.0, 0.0, -9.0});
  EXPECT_THROW(v.GeometricMean(1, 3), ENumLibVectorError);
}

TEST(VectorStatistics, SkewnessAndKurtosis) {
  TVector v(nullptr);
  Load(v, {1.0, 2.0, 3.0, 10.0});
  double skew = 0, kurt = 0;
  v.SkewKurt(1, 4, skew, kurt);
  // Mean 4, deviations -3 -2 -1 6; sample sd sqrt(50/3).
  const double sd = std::sqrt(50.0 / 3.0);
  EXPECT_NEAR(skew, (-27 - 8 - 1 + 216) / 4.0 / (sd * sd * sd), 1e-12);
  EXPECT_NEAR(kurt, (81 + 16 + 1 + 1296) / 4.0 / (sd * sd * sd * sd) - 3.0, 1e-12);
  double sskew = 0, skurt = 0;
  v.SkewKurtSample(1, 4, sskew, skurt);
  // The sample form multiplies by n * n / ((n - 1) * (n - 2)), here 16 / (3 * 2).
  EXPECT_NEAR(sskew, skew * 16.0 / 6.0, 1e-12);
  // By the formula three values would have a kurtosis of 2 / 3 - 3. The 0 shows that a range this
  // short gets zeros in both results instead.
  v.SkewKurt(1, 3, skew, kurt);
  EXPECT_EQ(skew, 0.0);
  EXPECT_EQ(kurt, 0.0);
}

TEST(VectorStatistics, StandardizeAndMeanCenter) {
  TVector v(nullptr);
  Load(v, {1.0, 2.0, 3.0});
  double mean = 0, sd = 0;
  // Returns what it removed, with the standard deviation over n - 1: (1 + 0 + 1) / 2 = 1.
  v.Standardize(mean, sd);
  EXPECT_DOUBLE_EQ(mean, 2.0);
  EXPECT_DOUBLE_EQ(sd, 1.0);
  EXPECT_EQ(Elements(v), (std::vector<double>{-1, 0, 1}));
  Load(v, {2.0, 4.0});
  EXPECT_DOUBLE_EQ(v.MeanCenter(), 3.0);
  EXPECT_EQ(Elements(v), (std::vector<double>{-1, 1}));
}

TEST(VectorStatistics, HistogramCountsEveryValueOnce) {
  TVector v(nullptr);
  Load(v, {-1.0, 0.0, 9.5, 11.0, 10.0, 10.5});
  TIntVector histo(nullptr);
  int32_t under = -1, over = -1, maxCnt = -1;
  // Ten bins of width 1, each with its lower edge and without its upper one: 0 falls in bin 1 and
  // 9.5 in bin 10. With one value under and three over, all six are counted.
  ASSERT_TRUE(v.Histogram(1, 6, 0.0, 10.0, 1.0, histo, under, over, maxCnt));
  EXPECT_EQ(histo.NrOfElem(), 10);
  EXPECT_EQ(under, 1);
  EXPECT_EQ(histo.GetElem(1), 1);
  EXPECT_EQ(histo.GetElem(10), 1);
  EXPECT_EQ(over, 3);  // 11, and 10 and 10.5 beyond the last bin
  EXPECT_EQ(maxCnt, 1);
  // A width of 0.01 would need 1000 bins, and a width of 0 has no number of bins; both are
  // refused.
  EXPECT_FALSE(v.Histogram(1, 6, 0.0, 10.0, 0.01, histo, under, over, maxCnt));
  EXPECT_FALSE(v.Histogram(1, 6, 0.0, 10.0, 0.0, histo, under, over, maxCnt));
  // Indices outside the vector read as 0.
  ASSERT_TRUE(v.Histogram(7, 8, 0.0, 10.0, 1.0, histo, under, over, maxCnt));
  // The range 7 .. 8 is not clamped to the six elements, so its two zeros land in bin 1.
  EXPECT_EQ(histo.GetElem(1), 2);
}

}  // namespace
}  // namespace qm::numeric
