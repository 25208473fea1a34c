// Replacing the entities of an HTML chunk: a run with no blank in which
// every third character is an "&" that begins no entity ("ab&ab&..."), with
// the three default names, with a user's list holding one name of 100,000
// characters, and with some two thousand names; and ordinary markup with
// an entity now and then. The time per character stays flat as the run
// grows (the complexity fit says N), whatever the names: a name is read
// only as far as one of the list could match it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "textinput/html_entities.h"

namespace {

std::u16string Repeated(const std::u16string& piece, int64_t characters) {
  std::u16string text;
  text.reserve(static_cast<std::size_t>(characters) + piece.size());
  while (static_cast<int64_t>(text.size()) < characters) text += piece;
  return text;
}

// The defaults and the lines given, as a user's entity file adds them.
class TUserEntities : public qm::textinput::TEntityRecList {
public:
  explicit TUserEntities(const std::vector<std::u16string>& lines) {
    for (const std::u16string& line : lines) AddIfFormatOK(line);
    LoadUpDefaults();
  }
};

const qm::textinput::TEntityRecList& Defaults() {
  static const TUserEntities list({});
  return list;
}

void Replace(benchmark::State& state, const std::u16string& piece,
             const qm::textinput::TEntityRecList& list = Defaults()) {
  const std::u16string text = Repeated(piece, state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::u16string chunk = text;
    state.ResumeTiming();
    benchmark::DoNotOptimize(qm::textinput::ReplaceHTMLEntities(chunk, list));
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AmpersandsWithoutBlanks(benchmark::State& state) { Replace(state, u"ab&"); }
void BM_AmpersandsWithALongUserName(benchmark::State& state) {
  static const TUserEntities list({u"&" + std::u16string(100'000, u'a') + u"; 97"});
  Replace(state, u"ab&", list);
}
// Names of two to eight letters, as many as the HTML standard has, some
// beginning as the run does.
void BM_AmpersandsWithManyNames(benchmark::State& state) {
  static const TUserEntities list([] {
    std::vector<std::u16string> lines;
    for (int i = 0; i < 2200; ++i) {
      std::u16string name = u"&";
      for (int k = i; name.size() < 3 || k > 0; k /= 26) name += static_cast<char16_t>(u'a' + k % 26);
      lines.push_back(name + u"; 65");
    }
    return lines;
  }());
  Replace(state, u"ab&", list);
}
void BM_MarkupWithEntities(benchmark::State& state) {
  Replace(state, u"<p class=\"x\">Caf&#233; &lt;menu&gt; &amp; more words of a line</p>\r\n");
}

BENCHMARK(BM_AmpersandsWithoutBlanks)
    ->RangeMultiplier(4)
    ->Range(1 << 14, 1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_AmpersandsWithALongUserName)
    ->RangeMultiplier(4)
    ->Range(1 << 14, 1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_AmpersandsWithManyNames)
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
