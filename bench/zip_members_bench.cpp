// Reading every member of one zip archive in turn, as a job over the texts
// of a zip does: each member sized, then opened and unpacked. The time per
// member stays flat as the archive grows (the complexity fit says N), up
// to 100,000 members.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/zip/zip_writer.h"
#include "textinput/chunk_stream.h"

namespace {

namespace fs = std::filesystem;
using qm::textinput::TChosenFileDetailsFullRec;

std::string MemberName(int64_t k) { return "texts/t" + std::to_string(k) + ".txt"; }

// The archives' folder, gone when the run ends.
struct TArchiveFolder {
  fs::path path = fs::temp_directory_path() / ("qm-zip-bench-" + std::to_string(::getpid()));
  TArchiveFolder() { fs::create_directories(path); }
  ~TArchiveFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

// An archive of n tiny texts, made once per size.
std::string ArchiveOf(int64_t n) {
  static const TArchiveFolder folder;
  const std::string path = (folder.path / ("members-" + std::to_string(n) + ".zip")).string();
  if (fs::exists(path)) return path;
  qm::platform::TZipWriter writer;
  if (!writer.OpenArchive(path)) std::abort();
  const std::string text = "a few words of a text\r\n";
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  for (int64_t k = 0; k < n; ++k)
    if (!writer.AddFromMemory(MemberName(k), bytes, std::time_t{0})) std::abort();
  if (!writer.CloseArchive()) std::abort();
  return path;
}

void BM_ReadEveryZipMember(benchmark::State& state) {
  const int64_t n = state.range(0);
  const std::string archive = ArchiveOf(n);
  int64_t bytes_read = 0;
  for (auto _ : state) {
    for (int64_t k = 0; k < n; ++k) {
      TChosenFileDetailsFullRec d;
      d.folder = archive;
      d.short_name = MemberName(k);
      d.zip_member = static_cast<int32_t>(k + 1);
      uint32_t start = 0;
      qm::textinput::TMyMemoryStream stream(true, start, 0);
      if (qm::textinput::AnalyseFile(d) < 0 || !stream.Open(d)) state.SkipWithError("a member was not read");
      bytes_read += stream.LoadChunk(0);
    }
  }
  benchmark::DoNotOptimize(bytes_read);
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ReadEveryZipMember)
    ->RangeMultiplier(10)
    ->Range(1'000, 100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
