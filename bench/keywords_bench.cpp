// The key words of the demo study texts against the demo reference corpus:
// all 233 addresses in one run, and one address alone (the call the main
// window makes, which also reads the reference word list). Word lists are
// made and saved once before timing; plots are left out (minimal
// processing), so what is timed is the comparison itself.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/demo_corpus.h"
#include "examples/demo_word_lists.h"
#include "keywords/keywords_holder.h"
#include "platform/rt/globals.h"
#include "platform/rt/types.h"
#include "platform/toolhub/toolhub.h"

namespace {

using namespace qm;
namespace fs = std::filesystem;

struct TWordLists {
  std::string reference;
  std::vector<std::string> addresses;
  std::string one_address;  // the address of 2016
};

const TWordLists& WordLists() {
  static const TWordLists lists = [] {
    bench::UseBenchmarkSettings();
    platform::current_tool_var = platform::tool_type::KeyWordsTool;
    keywords::InstallKeyWordListMaker();
    TWordLists l;
    const fs::path data = bench::DemoDataFolder();
    const fs::path folder = bench::ScratchFolder("keyword_lists");
    l.reference = examples::MadeWordListFile(bench::TextFilesOf(data / "reference"), folder / "reference").file;
    for (const std::string& text : bench::TextFilesOf(data / "texts")) {
      const std::string saved = examples::MadeWordListFile({text}, folder / fs::path(text).stem()).file;
      if (saved.empty()) continue;
      l.addresses.push_back(saved);
      if (fs::path(text).filename().string().starts_with("2016_")) l.one_address = saved;
    }
    return l;
  }();
  return lists;
}

bool Ready(benchmark::State& state, const TWordLists& lists) {
  if (!lists.reference.empty() && !lists.one_address.empty()) return true;
  state.SkipWithError("no demo word lists: run `make demo` first");
  return false;
}

bool ComputedKeyWords(const std::vector<std::string>& texts, const std::string& reference) {
  keywords::T_WholeKeywordsHolder holder(nullptr, nullptr, nullptr, platform::list_type::KeyWords, false, false,
                                         nullptr);
  return holder.ComputeKWs(texts, reference, "", platform::TBatchMode::NotInBatch,
                           keywords::TKWHandlingAmount::OnePass, platform::list_type::KeyWords, false) &&
         holder.KWs() != nullptr && holder.KWs()->Count() > 0;
}

void StartKeyWordRun() {
  bench::UseBenchmarkSettings();
  platform::current_tool_var = platform::tool_type::KeyWordsTool;
  platform::SetFastMinimalProcessing(static_cast<int32_t>(platform::tool_type::KeyWordsTool), true);
}

void BM_KeyWordsOfEachAddress(benchmark::State& state) {
  const TWordLists& lists = WordLists();
  if (!Ready(state, lists)) return;
  StartKeyWordRun();
  for (auto _ : state)
    if (!ComputedKeyWords(lists.addresses, lists.reference)) {
      state.SkipWithError("the key words were not computed");
      return;
    }
  state.counters["texts"] = static_cast<double>(lists.addresses.size());
  // Seconds per text (shown with an SI prefix: 2.5m is 2.5 ms).
  state.counters["s/text"] = benchmark::Counter(
      static_cast<double>(lists.addresses.size()) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_KeyWordsOfEachAddress)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_KeyWordsOfOneAddress(benchmark::State& state) {
  const TWordLists& lists = WordLists();
  if (!Ready(state, lists)) return;
  StartKeyWordRun();
  for (auto _ : state)
    if (!ComputedKeyWords({lists.one_address}, lists.reference)) {
      state.SkipWithError("the key words were not computed");
      return;
    }
}
BENCHMARK(BM_KeyWordsOfOneAddress)->Unit(benchmark::kMillisecond);

}  // namespace
