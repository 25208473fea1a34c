// The moving-window analysis of an index: each run walks the tokens from its
// staggered start in windows of a fixed size, closing each window by
// filtering it and comparing it with the window before.
#include <algorithm>

#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/text/case_mapping.h"
#include "platform/toolhub/toolhub.h"
#include "wordlists/index_handler.h"
#include "wordlists/moving_window.h"

namespace qm::wordlists {

using namespace qm::platform;

namespace {

// Used as a distance between inclusive ends, so a full stretch is 11 words: tokens 0 to 10.
constexpr int32_t kFewWords = 10;

}  // namespace

std::unique_ptr<TMovingWindow> TIndexHandler::ComputeMovingWindow(int32_t aWindowSize, int32_t aPlannedRuns) {
  auto wordOf = [this](uint32_t t) {
    const std::u16string* w = WordFromWordType(t);
    return w ? *w : std::u16string{};
  };
  auto analysis = std::make_unique<TMovingWindow>(aWindowSize, aPlannedRuns, wordOf);
  analysis->LCID = fLCID;
  SetGetAllTypes();
  // The caller gets an empty analysis here, not null. Turning away zero runs also protects the
  // division by aPlannedRuns below.
  if (!EnsureTypesForReading() || aWindowSize <= 0 || aPlannedRuns <= 0) return analysis;

  TMovingWindowSettingsRec settings;
  GetMovingWindowSettings(settings);
  const int32_t min_freq = settings.MinFrequencyInWindow();

  std::vector<int64_t> sectionStarts;
  for (int32_t i = 0; i < fMarkupSectionStarts.Count(); ++i)
    sectionStarts.push_back(fMarkupSectionStarts.Item(i).byte_position);
  // The upper_bound search in the token loop needs ascending positions.
  std::sort(sectionStarts.begin(), sectionStarts.end());

  std::vector<uint32_t> grammar_word_numbers;
  // Grammar words that have no number in this index are left out, as no window can count them.
  for (const std::u16string& word : GrammarWordList)
    if (const uint32_t t = WordNumberFromWord(word); t != kNoSuchWord) grammar_word_numbers.push_back(t);
  // FilterGrammarItems searches this list by halves, so it must be ascending.
  std::sort(grammar_word_numbers.begin(), grammar_word_numbers.end());

  const int32_t T = fTokenFileStream.fTokenEntries;
  analysis->SetTotalTokens(T);

  auto wordsBetween = [&](int32_t from, int32_t to) {
    std::u16string words;
    // Closing words may be asked for from before the text: a window ending at token 4 asks from -6
    // and starts at 0.
    for (int32_t t = std::max(from, 0); t <= to; ++t) {
      if (!words.empty()) words += u' ';
      words += LowerCased(wordOf(fTokenFileStream.ReadTokenTypeNumber(t)), fLCID);
    }
    return words;
  };

  for (int32_t run = 0; run < aPlannedRuns && panic_mode == 0; ++run) {
    // The step is a whole number: 1000 words in 3 runs gives starts at 0, 333 and 666. With more
    // runs than words in a window the step is 0 and the runs all start at 0.
    const int32_t first = run * (aWindowSize / aPlannedRuns);
    if (first >= T) {
      // The run starts beyond the text and has no windows; its mean and deviation become 0.
      analysis->ComputeMeanAndSD(run);
      continue;
    }
    analysis->AddANewWindow(first, run);
    int32_t windowStart = first, inWindow = 0, section = -1;
    std::u16string sections;
    // The order matters: both filters shape the type set before it is compared, and all four calls
    // act on the run's last window, so the next one may be added only afterwards.
    auto closeWindow = [&](int32_t last, bool islast) {
      analysis->FilterLowFreqItems(min_freq, run);
      analysis->FilterGrammarItems(run, grammar_word_numbers);
      analysis->ComputeOverlapCoefficientWithPrevious(run, islast);
      analysis->DeclareWindowEndInfo(run, last, sections, wordsBetween(windowStart, std::min(windowStart + kFewWords, last)),
                                     wordsBetween(last - kFewWords, last));
      sections.clear();
    };
    for (int32_t t = first; t < T && panic_mode == 0; ++t) {
      MyYieldProcess();
      const TTokensFileRec token = fTokenFileStream.ReadTokenRec(t);
      if (!sectionStarts.empty()) {
        // Finds the last section starting at or before the token. With starts 100 and 500,
        // position 100 gives 0, position 600 gives 1, and position 50 gives -1, before any
        // section.
        const auto after = std::upper_bound(sectionStarts.begin(), sectionStarts.end(), int64_t{token.file_byte_position});
        const int32_t now = static_cast<int32_t>(after - sectionStarts.begin()) - 1;
        if (now != section && now >= 0) {
          const std::u16string name = IntToDecStr(now + 1);
          if (!sections.empty()) sections += u'-';
          sections += name;
          // Run 0 starts at token 0, so it meets sections at their earliest token; staggered runs
          // would add nothing but later positions.
          if (run == 0) analysis->TryToAddSection(name, t);
        }
        section = now;
      }
      analysis->AddANumber(TypeRecWithoutTextMarker(token.word_type_number), run);
      if (++inWindow < aWindowSize) continue;
      closeWindow(t, false);
      inWindow = 0;
      // A window is opened only if a token is left for it. With 2000 tokens and windows of 1000,
      // the second closes at 1999 and no empty third one follows.
      if (t + 1 < T) {
        windowStart = t + 1;
        analysis->AddANewWindow(windowStart, run);
      }
    }
    // The rest of the text makes a shorter window: 2500 tokens in windows of 1000 leave 500 for
    // run 0.
    if (inWindow > 0) closeWindow(T - 1, true);
    analysis->ComputeMeanAndSD(run);
  }
  // Pools the values of all runs, so it has to wait until ComputeMeanAndSD has removed each run's
  // unused last slot.
  analysis->ComputeTTest();
  return analysis;
}

}  // namespace qm::wordlists
