// Outlining many rows of a new workbook and saving it, as the grid export
// does for a grid of nested rows: each row's level set through the
// facade, then the workbook saved into memory. The time per row stays flat
// as the sheet grows (the complexity fit says N), up to all 65,536 rows.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "gridxls/xls_file.h"
#include "platform/rt/stream.h"

namespace {

void BM_OutlineEveryRowAndSave(benchmark::State& state) {
  const int32_t rows = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    qm::gridxls::TGxXLSFile file;
    file.Connect();
    file.NewFile(1);
    file.SetRowOutlineLevel(1, rows, 1);
    qm::platform::TMemoryStream out;
    file.Save(false, u"", {}, {}, &out);
    benchmark::DoNotOptimize(out.Size());
  }
  state.SetComplexityN(rows);
}
// A sixty-fourth, a sixteenth and a quarter of the sheet's rows, and all.
BENCHMARK(BM_OutlineEveryRowAndSave)
    ->Arg(1 << 10)
    ->Arg(1 << 12)
    ->Arg(1 << 14)
    ->Arg(1 << 16)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
