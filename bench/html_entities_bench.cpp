// Replacing the entities of an HTML chunk: a run with no blank in which
// every third character is an "&" that begins no entity ("ab&ab&..."), and
// ordinary markup with an entity now and then. The time per character
// stays flat as the run grows (the complexity fit says N).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "textinput/html_entities.h"

namespace {

std::u16string Repeated(const std::u16string& piece, int64_t characters) {
  std::u16string text;
  text.reserve(static_cast<std::size_t>(characters) + piece.size());
  while (static_cast<int64_t>(text.size()) < characters) text += piece;
  return text;
}

void Replace(benchmark::State& state, const std::u16string& piece) {
  const std::u16string text = Repeated(piece, state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::u16string chunk = text;
    state.ResumeTiming();
    benchmark::DoNotOptimize(qm::textinput::ReplaceHTMLEntities(chunk));
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AmpersandsWithoutBlanks(benchmark::State& state) { Replace(state, u"ab&"); }
void BM_MarkupWithEntities(benchmark::State& state) {
  Replace(state, u"<p class=\"x\">Caf&#233; &lt;menu&gt; &amp; more words of a line</p>\r\n");
}

BENCHMARK(BM_AmpersandsWithoutBlanks)
    ->RangeMultiplier(4)
    ->Range(1 << 14, 1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_MarkupWithEntities)
    ->RangeMultiplier(4)
    ->Range(1 << 14, 1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
