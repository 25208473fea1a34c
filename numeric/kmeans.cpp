// The alternating k-means scheme over the rows of a matrix.
#include "numeric/kmeans.h"

#include "numeric/errors.h"
#include "numeric/globals.h"

namespace qm::numeric {

namespace {

constexpr int32_t kMaxPasses = 1000;

double SquaredDistance(const TMatrix& data, int32_t row, const TMatrix& centroids, int32_t cluster) {
  double sum = 0.0;
  for (int32_t c = 1; c <= data.NrOfColumns(); ++c) {
    const double d = data.GetElem(c, row) - centroids.GetElem(c, cluster);
    sum += d * d;
  }
  return sum;
}

// Assigns every row to its nearest centroid; true when any row moved.
bool AssignRows(const TMatrix& data, int32_t k, const TMatrix& centroids, TIntVector& clusters) {
  bool changed = false;
  for (int32_t r = 1; r <= data.NrOfRows(); ++r) {
    int32_t best = 0;
    double bestDistance = MaxReal;
    for (int32_t c = 1; c <= k; ++c) {
      const double distance = SquaredDistance(data, r, centroids, c);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = c;
      }
    }
    if (best != clusters.GetElem(r)) {
      clusters.SetElem(r, best);
      changed = true;
    }
  }
  return changed;
}

// Moves every centroid to the mean of its rows; an empty cluster's centroid
// is all 0.
void UpdateCentroids(const TMatrix& data, int32_t k, const TIntVector& clusters, TIntVector& sizes,
                     TMatrix& centroids) {
  const int32_t columns = data.NrOfColumns();
  sizes.Fill(0);
  centroids.Fill(0.0);
  for (int32_t r = 1; r <= data.NrOfRows(); ++r) {
    const int32_t cluster = clusters.GetElem(r);
    if (cluster < 1 || cluster > k) continue;
    sizes.SetElem(cluster, sizes.GetElem(cluster) + 1);
    for (int32_t c = 1; c <= columns; ++c)
      centroids.SetElem(c, cluster, centroids.GetElem(c, cluster) + data.GetElem(c, r));
  }
  for (int32_t cluster = 1; cluster <= k; ++cluster) {
    const int32_t size = sizes.GetElem(cluster);
    if (size == 0) continue;
    for (int32_t c = 1; c <= columns; ++c)
      centroids.SetElem(c, cluster, centroids.GetElem(c, cluster) / size);
  }
}

}  // namespace

void kMeansClustering(const TMatrix& Data, int32_t /*Unused1*/, int32_t /*Unused2*/, int32_t k,
                      TMatrix& Centroids, TIntVector& Clusters) {
  const int32_t rows = Data.NrOfRows(), columns = Data.NrOfColumns();
  if (rows < k)
    throw ENumLibMath2Error("kMeansClustering: number of clusters is greater than number of objects");
  if (Centroids.NrOfColumns() != columns || Centroids.NrOfRows() != rows) Centroids.Resize(columns, rows);
  if (Clusters.NrOfElem() != rows) Clusters.Resize(rows);
  TIntVector sizes(nullptr);
  sizes.Resize(k);
  for (int32_t i = 1; i <= k; ++i)
    for (int32_t c = 1; c <= columns; ++c) Centroids.SetElem(c, i, Data.GetElem(c, i));

  // A run succeeds only when one of its first kMaxPasses passes settles;
  // one pass more is run before giving up.
  int32_t passes = 0;
  for (bool changed = true; changed && passes <= kMaxPasses;) {
    ++passes;
    AdvanceProgress();
    changed = AssignRows(Data, k, Centroids, Clusters);
    if (changed) UpdateCentroids(Data, k, Clusters, sizes, Centroids);
  }
  if (passes > kMaxPasses) throw ENumLibMath2Error("kMeansClustering: max. number of iterations exceeded");
}

}  // namespace qm::numeric
