// Making a word list from a plain-text corpus of more than 100 MB (the demo
// study texts, joined and repeated), against the plainest C++ word counter
// over the same bytes. Both report MB/s (10^6 bytes) and tokens/s; the ratio
// of their times is what the word-list maker's speed is judged by.
#include <benchmark/benchmark.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/demo_corpus.h"
#include "platform/rt/types.h"
#include "textinput/file_details.h"
#include "wordlists/wordlist_holder.h"

namespace {

using namespace qm;

constexpr std::size_t kCorpusBytes = 100u * 1000u * 1000u;

struct TCorpus {
  std::vector<std::string> files;
  std::size_t bytes = 0;
};

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every study text joined into one block, written as many files of that
// block as it takes to pass 100 MB; made once per run.
const TCorpus& Corpus() {
  static const TCorpus corpus = [] {
    TCorpus c;
    std::string block;
    for (const std::string& text : bench::TextFilesOf(bench::DemoDataFolder() / "texts")) block += ReadWhole(text);
    if (block.empty()) return c;
    const auto folder = bench::ScratchFolder("wordlist_corpus");
    for (int i = 0; c.bytes < kCorpusBytes; ++i) {
      const std::string path = (folder / ("addresses_" + std::to_string(i) + ".txt")).string();
      std::ofstream(path, std::ios::binary) << block;
      c.files.push_back(path);
      c.bytes += block.size();
    }
    return c;
  }();
  return corpus;
}

bool HasTexts(benchmark::State& state, const TCorpus& corpus) {
  if (!corpus.files.empty()) return true;
  state.SkipWithError("no demo texts: run `make demo` first");
  return false;
}

void Report(benchmark::State& state, std::size_t bytes, int64_t tokens) {
  const double iterations = static_cast<double>(state.iterations());
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(bytes) * iterations / 1e6, benchmark::Counter::kIsRate);
  state.counters["tokens/s"] = benchmark::Counter(static_cast<double>(tokens) * iterations, benchmark::Counter::kIsRate);
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["tokens"] = static_cast<double>(tokens);
}

// The word-list tool's own run: every text read, decoded, marked up,
// scanned into the tree, flushed into a sorted word list with statistics.
void BM_MakeWordlist(benchmark::State& state) {
  bench::UseBenchmarkSettings();
  const TCorpus& corpus = Corpus();
  if (!HasTexts(state, corpus)) return;
  int64_t tokens = 0;
  for (auto _ : state) {
    wordlists::T_WholeWordlistHolder holder(nullptr, nullptr, nullptr, platform::list_type::WordList, false, false,
                                            nullptr);
    textinput::TQMFileDetails texts(false, platform::tool_type::WordListTool, nullptr);
    for (const std::string& f : corpus.files) texts.ToolAddAFile(f);
    int32_t converted = 0;
    if (!holder.MakeWordlist(texts, platform::TBatchMode::NotInBatch, platform::list_type::WordList, converted)) {
      state.SkipWithError("the word list was not made");
      return;
    }
    tokens = holder.WordlistSettings.running_words;
    benchmark::DoNotOptimize(holder.Words().Count());
  }
  Report(state, corpus.bytes, tokens);
}
BENCHMARK(BM_MakeWordlist)->Unit(benchmark::kMillisecond)->Iterations(3);

// The plainest word counter: each file read whole, letters (with
// apostrophes and hyphens) upper-cased into a word, words counted in a hash
// map; no decoding, markup, statistics or sorting.
void BM_PlainWordCounter(benchmark::State& state) {
  const TCorpus& corpus = Corpus();
  if (!HasTexts(state, corpus)) return;
  int64_t tokens = 0;
  for (auto _ : state) {
    std::unordered_map<std::string, int64_t> counts;
    tokens = 0;
    for (const std::string& f : corpus.files) {
      const std::string bytes = ReadWhole(f);
      std::string word;
      for (const unsigned char c : bytes) {
        if (std::isalpha(c) || (!word.empty() && (c == '\'' || c == '-'))) {
          word += static_cast<char>(std::toupper(c));
        } else if (!word.empty()) {
          ++counts[word];
          ++tokens;
          word.clear();
        }
      }
      if (!word.empty()) ++counts[word], ++tokens;
    }
    benchmark::DoNotOptimize(counts.size());
  }
  Report(state, corpus.bytes, tokens);
}
BENCHMARK(BM_PlainWordCounter)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
