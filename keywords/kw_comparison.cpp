// The passes of a key-word comparison and the cut to the number wanted.
#include "keywords/kw_comparison.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "datamodel/heading_sets.h"
#include "datamodel/progress.h"
#include "keywords/keywords_holder.h"
#include "keywords/kw_keyness.h"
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

bool TKWComparison::ComputeKeyWords() {
  try {
    TKeyWordList& kws = *fHolder.KWs();
    platform::QM_keywords_settings_type32& settings = kws.Settings;
    kws.Stats().SetGridHeadings(datamodel::NewStandardGridHeaderList(platform::list_type::Statistics,
                                                                     platform::TTimeLinePlotbase::Year, false));
    const bool two_passes = settings.TwoPass();
    if (two_passes) datamodel::GlobalProgress().ProgressLongMessage(platform::ResourceText("_QMFirstPass"));
    fKeptInPass1.assign(static_cast<std::size_t>(fSides[kText].list->Count()), false);
    Pass(kText);
    const int32_t found = fHolder.temp_wds_found_this_file;
    const int32_t considered = found + fHolder.temp_wds_not_found_this_file;
    settings.SetPercentFound(static_cast<int32_t>(std::nearbyint(found * 100.0 / std::max(1, considered))));
    kws.wds_considered_for_Dice = {considered, considered};
    if (two_passes) {
      datamodel::GlobalProgress().ProgressLongMessage(platform::ResourceText("_QMSecondPass"));
      Pass(kReference);
      kws.wds_considered_for_Dice[1] = fHolder.temp_wds_found_this_file + fHolder.temp_wds_not_found_this_file;
    }
    kws.DiceCoefficient = static_cast<float>(Dice_Coefficient(
        fHolder.temp_wds_found_this_file, kws.wds_considered_for_Dice[0], kws.wds_considered_for_Dice[1]));
    kws.n_actually_obtained = kws.Count();
    fKeptInPass1.clear();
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

void TKWComparison::Pass(TSideIndex a) {
  const TSideIndex b = a == kText ? kReference : kText;
  TKeyWordList& kws = *fHolder.KWs();
  const platform::QM_keywords_settings_type32& settings = kws.Settings;
  wordlists::TQMWordList& words = *fSides[a].list;
  wordlists::TQMWordList& other = *fSides[b].list;
  const bool full_lemmas = settings.FullLemmaProcessing();
  const auto min_texts =
      static_cast<int32_t>(std::trunc(fSides[a].n_texts * (static_cast<double>(settings.MinPercentOfTexts()) / 100)));
  const int32_t tokens[2] = {settings.TextTokens(), settings.ReferenceTokens()};
  fHolder.temp_wds_not_found_this_file = 0;
  fHolder.temp_wds_found_this_file = 0;
  fHolder.temp_words_ignored_by_consistency = 0;

  const int32_t rows = words.Count();
  for (int32_t r = 0; r < rows; ++r) {
    datamodel::GlobalProgress().ThisPercent(static_cast<int32_t>(int64_t{r} * 100 / rows));
    platform::MyYieldProcess();
    if (platform::panic_mode >= 2) return;
    if (full_lemmas && words.IsJoinedElsewhere(r)) continue;
    const wordlists::TWordlist_entry_rec& row = words.Entry(r)->data;
    if (row.n_files < min_texts) {
      ++fHolder.temp_words_ignored_by_consistency;
      continue;
    }
    int32_t freq[2] = {0, 0};
    freq[a] = words.CorrectFreq(r, full_lemmas);
    if (freq[a] < settings.MinFrequency()) continue;
    const int32_t found_at = other.Find_Word(row.w, row.suffix, row.prefix);
    if (found_at >= 0) {
      ++fHolder.temp_wds_found_this_file;
      freq[b] = other.CorrectFreq(found_at, full_lemmas);
    } else {
      ++fHolder.temp_wds_not_found_this_file;
    }
    // Pass 2 meets again, through the text row it finds, every word pass 1
    // kept.
    if (a == kReference && found_at >= 0 && fKeptInPass1[static_cast<std::size_t>(found_at)]) continue;
    TKeyword_entry_rec rec =
        KeynessEntryRec(freq[kText], freq[kReference], tokens[kText], tokens[kReference],
                        static_cast<uint8_t>(settings.KeynessProcedure()));
    if (!IsKept(rec.keyness)) continue;
    rec.n_files = row.n_files;
    const bool unicode = kws.OperatingInUnicode();
    rec.word = datamodel::MakeStoredWord(row.w.ToWide(words.Codepage), unicode, kws.Codepage);
    rec.prefix = datamodel::MakeStoredWord(row.prefix.ToWide(words.Codepage), unicode, kws.Codepage);
    rec.suffix = datamodel::MakeStoredWord(row.suffix.ToWide(words.Codepage), unicode, kws.Codepage);
    kws.Add(std::make_unique<TKeyWordEntry>(&kws, std::move(rec), unicode));
    if (a == kText) fKeptInPass1[static_cast<std::size_t>(r)] = true;
  }
}

bool TKWComparison::IsKept(float keyness) const {
  const platform::QM_keywords_settings_type32& settings = fHolder.KWs()->Settings;
  if (std::fabs(keyness) < kMinimumKeyness) return false;
  if (std::fabs(PValueOfKeyness(keyness)) > settings.MaxPValue()) return false;
  return !(settings.NegativeExcluded() && keyness < 0.0f);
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
