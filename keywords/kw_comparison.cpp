// The passes of a key-word comparison and the cut to the number wanted.
#include "keywords/kw_comparison.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "datamodel/heading_sets.h"
#include "datamodel/progress.h"
#include "keywords/keywords_holder.h"
#include "keywords/kw_keyness.h"
#include "keywords/kw_row_index.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "wordlists/wordlist.h"

namespace qm::keywords {

namespace {

// A word whose keyness is nearer 0 than this is never key, whatever its p.
constexpr float kMinimumKeyness = 1.0f;

}  // namespace

TKWComparison::TKWComparison(T_WholeKeywordsHolder& holder, TKWSide text, TKWSide reference)
    : fHolder(holder), fSides{text, reference} {}

TKWPassInputs TKWComparison::Inputs() const {
  const TKeyWordList& kws = *fHolder.KWs();
  return InputsFrom(kws.Settings, kws.OperatingInUnicode(), kws.Codepage, fSides[kText], fSides[kReference]);
}

TKWPassInputs TKWComparison::InputsFrom(const platform::QM_keywords_settings_type32& settings, bool unicode,
                                        uint16_t codepage, TKWSide text, TKWSide reference) {
  TKWPassInputs in;
  in.two_passes = settings.TwoPass();
  in.full_lemmas = settings.FullLemmaProcessing();
  in.procedure = static_cast<uint8_t>(settings.KeynessProcedure());
  in.negative_excluded = settings.NegativeExcluded();
  in.unicode = unicode;
  in.codepage = codepage;
  in.min_percent_of_texts = settings.MinPercentOfTexts();
  in.min_frequency = settings.MinFrequency();
  in.max_p = settings.MaxPValue();
  in.tokens[kText] = settings.TextTokens();
  in.tokens[kReference] = settings.ReferenceTokens();
  in.n_texts[kText] = text.n_texts;
  in.n_texts[kReference] = reference.n_texts;
  return in;
}

TKWPasses TKWComparison::Passes(const TKWPassInputs& inputs, TKWSide text, TKWSide reference) {
  const TKWSide sides[2] = {text, reference};
  TKWPasses out;
  // Text rows kept as key words in pass 1, so that pass 2 skips them.
  std::vector<bool> kept_in_pass1(static_cast<std::size_t>(text.list->Count()), false);
  Pass(inputs, sides, kText, kept_in_pass1, out);
  out.found_pass1 = out.found;
  out.considered_pass1 = out.found + out.not_found;
  out.considered_pass2 = out.considered_pass1;
  if (inputs.two_passes) {
    if (!platform::OnWorkerThread())
      datamodel::GlobalProgress().ProgressLongMessage(platform::ResourceText("_QMSecondPass"));
    Pass(inputs, sides, kReference, kept_in_pass1, out);
    out.considered_pass2 = out.found + out.not_found;
  }
  out.complete = platform::panic_mode < 2;
  return out;
}

bool TKWComparison::ComputeKeyWords(const TKWPasses* ahead) {
  try {
    TKeyWordList& kws = *fHolder.KWs();
    platform::QM_keywords_settings_type32& settings = kws.Settings;
    kws.Stats().SetGridHeadings(datamodel::NewStandardGridHeaderList(platform::list_type::Statistics,
                                                                     platform::TTimeLinePlotbase::Year, false));
    const TKWPassInputs inputs = Inputs();
    if (inputs.two_passes) datamodel::GlobalProgress().ProgressLongMessage(platform::ResourceText("_QMFirstPass"));
    TKWPasses made;
    const TKWPasses& passes = ahead ? *ahead : (made = Passes(inputs, fSides[kText], fSides[kReference]));
    for (const TKeyword_entry_rec& rec : passes.kept)
      kws.Add(std::make_unique<TKeyWordEntry>(&kws, rec, inputs.unicode));
    fHolder.temp_wds_found_this_file = passes.found;
    fHolder.temp_wds_not_found_this_file = passes.not_found;
    fHolder.temp_words_ignored_by_consistency = passes.ignored_by_consistency;
    settings.SetPercentFound(static_cast<int32_t>(
        std::nearbyint(passes.found_pass1 * 100.0 / std::max(1, passes.considered_pass1))));
    kws.wds_considered_for_Dice = {passes.considered_pass1, passes.considered_pass2};
    kws.DiceCoefficient = static_cast<float>(Dice_Coefficient(
        fHolder.temp_wds_found_this_file, kws.wds_considered_for_Dice[0], kws.wds_considered_for_Dice[1]));
    kws.n_actually_obtained = kws.Count();
    if (kws.Count() > 0) {
      if (fHolder.Using_Lemmalist) kws.CheckLemmas(false);
      if (fHolder.Using_Stoplist) kws.CheckStops();
      CutToNumberWanted();
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TKWComparison::Pass(const TKWPassInputs& inputs, const TKWSide (&sides)[2], TSideIndex a,
                         std::vector<bool>& kept_in_pass1, TKWPasses& out) {
  const TSideIndex b = a == kText ? kReference : kText;
  wordlists::TQMWordList& words = *sides[a].list;
  wordlists::TQMWordList& other = *sides[b].list;
  const bool full_lemmas = inputs.full_lemmas;
  const auto min_texts =
      static_cast<int32_t>(std::trunc(inputs.n_texts[a] * (static_cast<double>(inputs.min_percent_of_texts) / 100)));
  out.not_found = 0;
  out.found = 0;
  out.ignored_by_consistency = 0;
  const bool on_worker = platform::OnWorkerThread();

  const int32_t rows = words.Count();
  for (int32_t r = 0; r < rows; ++r) {
    if (!on_worker) datamodel::GlobalProgress().ThisPercent(static_cast<int32_t>(int64_t{r} * 100 / rows));
    platform::MyYieldProcess();
    if (platform::panic_mode >= 2) return;
    if (full_lemmas && words.IsJoinedElsewhere(r)) continue;
    const wordlists::TWordlist_entry_rec& row = words.Entry(r)->data;
    if (row.n_files < min_texts) {
      ++out.ignored_by_consistency;
      continue;
    }
    int32_t freq[2] = {0, 0};
    freq[a] = words.CorrectFreq(r, full_lemmas);
    if (freq[a] < inputs.min_frequency) continue;
    const int32_t found_at =
        sides[b].index ? sides[b].index->Find(other, row) : other.FindWordShared(row.w, row.suffix, row.prefix);
    if (found_at >= 0) {
      ++out.found;
      freq[b] = other.CorrectFreq(found_at, full_lemmas);
    } else {
      ++out.not_found;
    }
    // Pass 2 meets again, through the text row it finds, every word pass 1
    // kept.
    if (a == kReference && found_at >= 0 && kept_in_pass1[static_cast<std::size_t>(found_at)]) continue;
    TKeyword_entry_rec rec = KeynessEntryRec(freq[kText], freq[kReference], inputs.tokens[kText],
                                             inputs.tokens[kReference], inputs.procedure);
    if (!IsKept(inputs, rec.keyness)) continue;
    rec.n_files = row.n_files;
    rec.word = datamodel::MakeStoredWord(row.w.ToWide(words.Codepage), inputs.unicode, inputs.codepage);
    rec.prefix = datamodel::MakeStoredWord(row.prefix.ToWide(words.Codepage), inputs.unicode, inputs.codepage);
    rec.suffix = datamodel::MakeStoredWord(row.suffix.ToWide(words.Codepage), inputs.unicode, inputs.codepage);
    out.kept.push_back(std::move(rec));
    if (a == kText) kept_in_pass1[static_cast<std::size_t>(r)] = true;
  }
}

bool TKWComparison::IsKept(const TKWPassInputs& inputs, float keyness) {
  if (std::fabs(keyness) < kMinimumKeyness) return false;
  if (std::fabs(PValueOfKeyness(keyness)) > inputs.max_p) return false;
  return !(inputs.negative_excluded && keyness < 0.0f);
}

// The strongest key words stay. The word-list tool and the key-words tool
// rank by keyness; other tools by its size, so that strongly negative key
// words stay too.
void TKWComparison::CutToNumberWanted() {
  TKeyWordList& kws = *fHolder.KWs();
  const int32_t wanted = std::max(0, kws.Settings.NumberWanted());
  const auto sort_descending_by = [&kws](keyword_sort_system key) {
    kws.SetSortLevel(0, key);
    kws.SetASortAscends(0, false);
    kws.DoASort(-1, 0, kws.Count() - 1, false);
  };
  bool sorted_by_keyness = false;
  if (kws.Count() > wanted) {
    const platform::tool_type tool = platform::current_tool_var;
    const bool by_keyness =
        tool == platform::tool_type::WordListTool || tool == platform::tool_type::KeyWordsTool;
    sort_descending_by(by_keyness ? kws_keyness : kws_abs_keyness);
    sorted_by_keyness = by_keyness;
    while (kws.Count() > wanted) kws.Remove(kws.Count() - 1);
  }
  if (!sorted_by_keyness && kws.Count() >= 2) sort_descending_by(kws_keyness);
}

}  // namespace qm::keywords
