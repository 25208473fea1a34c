// k-means clustering of the rows of small matrices with obvious clusters.
#include <gtest/gtest.h>

#include "numeric/errors.h"
#include "numeric/globals.h"
#include "numeric/kmeans.h"
#include "tests/numeric/matrix_helpers.h"

namespace qm::numeric {
namespace {

using testing::RowsOf;
using testing::SetRows;
using TRows = testing::TRows;

// Runs kMeansClustering on a few rows at a time and checks its two outputs, the cluster number of
// each row and the centroids. The first rows of the data seed the clusters, and passes repeat
// until an assignment no longer changes. The cluster vector is also an input, since a result
// passed in again counts as the previous assignment. Tests count passes through the global
// ProgressCallback and must clear it before their locals go away. ClustersOf copies the one-based
// vector for comparison.
std::vector<int32_t> ClustersOf(const TIntVector& v) {
  std::vector<int32_t> out;
  for (int32_t i = 1; i <= v.NrOfElem(); ++i) out.push_back(v.GetElem(i));
  return out;
}

TEST(KMeans, FindsThreeObviousGroups) {
  TMatrix data(nullptr), centroids(nullptr);
  TIntVector clusters(nullptr);
  // Seeds are the first three rows, one from each group.
  SetRows(data, {{0, 0}, {10, 10}, {20, 0}, {1, 0}, {11, 10}, {21, 0}, {0, 1}, {10, 11}});
  kMeansClustering(data, 0, data.NrOfRows(), 3, centroids, clusters);
  EXPECT_EQ(ClustersOf(clusters), (std::vector<int32_t>{1, 2, 3, 1, 2, 3, 1, 2}));
  ASSERT_EQ(centroids.NrOfColumns(), 2);
  // The centroid matrix has one row per data row, not per cluster; rows past the third stay zero.
  ASSERT_EQ(centroids.NrOfRows(), 8);
  EXPECT_NEAR(centroids.GetElem(1, 1), 1.0 / 3.0, 1e-12);
  EXPECT_NEAR(centroids.GetElem(2, 1), 1.0 / 3.0, 1e-12);
  // Cluster 2 holds x values 10, 11 and 10, so its mean is 31/3; cluster 3 holds 20 and 21, giving
  // 20.5.
  EXPECT_NEAR(centroids.GetElem(1, 2), 31.0 / 3.0, 1e-12);
  EXPECT_NEAR(centroids.GetElem(1, 3), 20.5, 1e-12);
  for (int32_t r = 4; r <= 8; ++r) EXPECT_EQ(centroids.GetElem(1, r), 0.0);
}

TEST(KMeans, FiveObjectsInThreeClusters) {
  TMatrix data(nullptr), centroids(nullptr);
  TIntVector clusters(nullptr);
  SetRows(data, {{1, 1}, {5, 5}, {9, 9}, {2, 1}, {8, 9}});
  kMeansClustering(data, 0, 5, 3, centroids, clusters);
  EXPECT_EQ(centroids.NrOfColumns(), 2);
  EXPECT_EQ(centroids.NrOfRows(), 5);
  // RowsOf counts from 0, so indices 3 and 4 are the unused centroid rows 4 and 5.
  EXPECT_EQ(RowsOf(centroids)[3], (std::vector<double>{0, 0}));
  EXPECT_EQ(RowsOf(centroids)[4], (std::vector<double>{0, 0}));
  for (int32_t c : ClustersOf(clusters)) {
    EXPECT_GE(c, 1);
    EXPECT_LE(c, 3);
  }
}

TEST(KMeans, RefusesFewerObjectsThanClustersAndChangesNothing) {
  TMatrix data(nullptr), centroids(nullptr);
  TIntVector clusters(nullptr);
  SetRows(data, {{1, 1}, {2, 2}});
  try {
    kMeansClustering(data, 0, 2, 3, centroids, clusters);
    FAIL();
  } catch (const ENumLibMath2Error& e) {
    EXPECT_STREQ(e.what(), "kMeansClustering: number of clusters is greater than number of objects");
  }
  // The refusal comes before the outputs are resized, so they keep the size of fresh objects.
  EXPECT_EQ(centroids.NrOfColumns(), 1);
  EXPECT_EQ(centroids.NrOfRows(), 1);
  EXPECT_EQ(clusters.NrOfElem(), 1);
}

TEST(KMeans, EqualSeedsLeaveTheSecondClusterEmpty) {
  TMatrix data(nullptr), centroids(nullptr);
  TIntVector clusters(nullptr);
  SetRows(data, {{1, 1}, {1, 1}, {9, 9}, {8, 9}});
  kMeansClustering(data, 0, 4, 3, centroids, clusters);
  // Rows 1 and 2 are equally far from the first two seeds, and the tie goes to the lower cluster
  // number. Cluster 2 gets no rows, and its centroid reads as zero.
  EXPECT_EQ(ClustersOf(clusters), (std::vector<int32_t>{1, 1, 3, 3}));
  EXPECT_EQ(RowsOf(centroids)[1], (std::vector<double>{0, 0}));
}

TEST(KMeans, AKnownAssignmentStopsAfterOnePassWithTheSeedsAsCentroids) {
  TMatrix data(nullptr), centroids(nullptr);
  TIntVector clusters(nullptr);
  SetRows(data, {{0, 0}, {10, 0}, {1, 0}});
  kMeansClustering(data, 0, 3, 2, centroids, clusters);
  ASSERT_EQ(ClustersOf(clusters), (std::vector<int32_t>{1, 2, 1}));
  std::vector<int32_t> passes;
  ProgressCallback = [&](int32_t counter) { passes.push_back(counter); };
  // The second call starts from the finished assignment. Its first pass changes nothing, so it
  // ends before the means replace the seeds.
  kMeansClustering(data, 0, 3, 2, centroids, clusters);
  ProgressCallback = nullptr;
  EXPECT_EQ(passes.size(), 1u);
  EXPECT_EQ(centroids.GetElem(1, 1), 0.0);  // the seed, not the mean 0.5
}

TEST(KMeans, CallsTheProgressCallbackOncePerPass) {
  TMatrix data(nullptr), centroids(nullptr);
  TIntVector clusters(nullptr);
  SetRows(data, {{0, 0}, {10, 0}, {1, 0}, {9, 0}});
  std::vector<int32_t> counters;
  ProgressCallback = [&](int32_t counter) { counters.push_back(counter); };
  kMeansClustering(data, 0, 4, 2, centroids, clusters);
  // The callback holds a reference to a local vector, so it must not outlive this test.
  ProgressCallback = nullptr;
  ASSERT_EQ(counters.size(), 2u);  // one pass assigns, the next changes nothing
  // Only the step between passes is checked; the test assumes no starting value for the counter.
  EXPECT_EQ(counters[1], counters[0] + 1);
  EXPECT_EQ(counters.back(), ProgressCounter);
}

TEST(KMeans, GivesUpAfterAThousandAndOnePasses) {
  TMatrix data(nullptr), centroids(nullptr);
  TIntVector clusters(nullptr);
  SetRows(data, {{0}, {10}, {1}});
  // Row 3 jumps between the two clusters at every pass, so no pass settles.
  int passes = 0;
  ProgressCallback = [&](int32_t) {
    ++passes;
    // Odd passes put the row at 1, near the seed 0, and even passes at 9, near the seed 10.
    data.SetElem(1, 3, passes % 2 == 1 ? 1.0 : 9.0);
  };
  try {
    kMeansClustering(data, 0, 3, 2, centroids, clusters);
    // FAIL would return at once and skip the reset of the global callback below; ADD_FAILURE
    // records the failure and goes on.
    ADD_FAILURE() << "no error";
  } catch (const ENumLibMath2Error& e) {
    EXPECT_STREQ(e.what(), "kMeansClustering: max. number of iterations exceeded");
  }
  ProgressCallback = nullptr;
  EXPECT_EQ(passes, 1001);
  // The last pass (an odd one) put row 3 into cluster 1 and moved the centroids.
  EXPECT_EQ(ClustersOf(clusters), (std::vector<int32_t>{1, 2, 1}));
  // The mean of 0 and 1: after this error the outputs hold the state of the last pass, unlike
  // after the refusal of too few objects.
  EXPECT_EQ(centroids.GetElem(1, 1), 0.5);
}

TEST(KMeans, UnreachableRowsGetClusterZero) {
  TMatrix data(nullptr), centroids(nullptr);
  TIntVector clusters(nullptr);
  // The square of 1.5e154 is 2.25e308, beyond the largest double, so the distance of row 3 to
  // either centroid is infinite and no cluster is chosen.
  SetRows(data, {{0}, {1}, {1.5e154}});
  kMeansClustering(data, 0, 3, 2, centroids, clusters);
  EXPECT_EQ(ClustersOf(clusters), (std::vector<int32_t>{1, 2, 0}));
  // Row 2 alone makes up cluster 2; the unassigned row does not enter the mean.
  EXPECT_EQ(centroids.GetElem(1, 2), 1.0);
}

}  // namespace
}  // namespace qm::numeric
