// k-means clustering of the rows of a data matrix (the objects; its columns
// are their coordinates).
#pragma once

#include <cstdint>

#include "numeric/intmatrix.h"
#include "numeric/matrix.h"
#include "numeric/vector.h"

namespace qm::numeric {

// Seeds the k centroids with the first k rows, then alternates assigning
// every row to its nearest centroid (squared Euclidean distance; the lowest
// cluster number wins a tie) and moving each centroid to the mean of its
// rows, until an assignment pass changes nothing.
//
// Centroids is resized to the data's shape (rows 1 .. k hold the centroids,
// the others 0) and Clusters to one cluster number per row. Unused1 and
// Unused2 are accepted for callers that pass them and are ignored.
//
// Raises ENumLibMath2Error when the data has fewer rows than k (nothing
// changed) and when 1000 passes do not settle (the results of the last pass
// are kept).
void kMeansClustering(const TMatrix& Data, int32_t Unused1, int32_t Unused2, int32_t k, TMatrix& Centroids,
                      TIntVector& Clusters);

}  // namespace qm::numeric
