// The numeric library's heavy operations: a dense matrix product and the
// k-means clustering of a texts-by-key-words frequency matrix.
#include <benchmark/benchmark.h>

#include "numeric/globals.h"
#include "numeric/kmeans.h"
#include "numeric/matrix.h"

namespace {

using qm::numeric::TIntVector;
using qm::numeric::TMatrix;

void BM_Multiply(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  TMatrix a(nullptr), b(nullptr), product(nullptr);
  a.Resize(n, n);
  b.Resize(n, n);
  product.Resize(n, n);
  a.FillRandomUniform(-1.0, 1.0);
  b.FillRandomUniform(-1.0, 1.0);
  for (auto _ : state) benchmark::DoNotOptimize(a.Multiply(&b, &product));
  state.SetComplexityN(n);
}
BENCHMARK(BM_Multiply)->RangeMultiplier(2)->Range(32, 256)->Complexity(benchmark::oNCubed);

// Rows are texts, columns key words; three clusters, as the key-word
// database export asks for.
void BM_KMeans(benchmark::State& state) {
  const int32_t texts = static_cast<int32_t>(state.range(0));
  constexpr int32_t kKeyWords = 500;
  TMatrix data(nullptr), centroids(nullptr);
  TIntVector clusters(nullptr);
  data.Resize(kKeyWords, texts);
  qm::numeric::SetRandSeed(1234);
  data.FillRandomUniform(0.0, 50.0);
  for (auto _ : state) {
    clusters.Fill(0);
    qm::numeric::kMeansClustering(data, 0, texts, 3, centroids, clusters);
  }
}
BENCHMARK(BM_KMeans)->Arg(50)->Arg(200);

}  // namespace
