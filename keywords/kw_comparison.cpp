// The passes of a key-word comparison and the cut to the number wanted.
#include "keywords/kw_comparison.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <iterator>

#include "datamodel/heading_sets.h"
#include "datamodel/progress.h"
#include "keywords/keywords_holder.h"
#include "keywords/kw_keyness.h"
#include "keywords/kw_row_index.h"
#include "platform/rt/globals.h"
#include "platform/rt/helper_threads.h"
#include "platform/rt/resources.h"
#include "wordlists/text_reading_pool.h"
#include "wordlists/wordlist.h"

namespace qm::keywords {

namespace {

// A word whose keyness is nearer 0 than this is never key, whatever its p.
constexpr float kMinimumKeyness = 1.0f;
// A pass's rows are looked up this many or more to a helper thread: a
// lookup (a microsecond or so of collating) is nearly all of a row's work,
// and a helper woken for fewer rows would cost more than it does.
constexpr int32_t kRowsPerThread = 512;
// The rows a thread takes at a time.
constexpr int32_t kRowsPerRun = 128;
// Rows between the main thread's yields and checks for a stop.
constexpr int32_t kRowsPerRound = 16384;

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
  // Text rows kept as key words in pass 1, so that pass 2 skips them; a
  // byte each, which the helpers set at once.
  std::vector<uint8_t> kept_in_pass1(static_cast<std::size_t>(text.list->Count()), 0);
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

// What the rows of one part of a pass gave.
struct TKWComparison::TPassPart {
  std::vector<TKeyword_entry_rec> kept;
  int32_t found = 0;
  int32_t not_found = 0;
  int32_t ignored_by_consistency = 0;
  std::exception_ptr failure;
};

void TKWComparison::Pass(const TKWPassInputs& inputs, const TKWSide (&sides)[2], TSideIndex a,
                         std::vector<uint8_t>& kept_in_pass1, TKWPasses& out) {
  const TSideIndex b = a == kText ? kReference : kText;
  const bool ordered_alike = sides[b].index && sides[b].index->OrdersAlike(*sides[b].list, *sides[a].list);
  out.not_found = 0;
  out.found = 0;
  out.ignored_by_consistency = 0;
  const bool on_worker = platform::OnWorkerThread();
  const int32_t rows = sides[a].list->Count();
  for (int32_t first = 0; first < rows;) {
    platform::MyYieldProcess();
    if (platform::panic_mode >= 2) return;
    const int32_t last = std::min(rows, first + kRowsPerRound);
    // A worker comparing a text of its own keeps to its thread. Helpers
    // wake one after another on a busy machine: each takes the next run of
    // rows until none is left, rather than a share fixed in advance, which
    // the last to wake would finish alone.
    const int32_t runs = (last - first + kRowsPerRun - 1) / kRowsPerRun;
    const int32_t threads =
        on_worker ? 1 : wordlists::TTextReadingPool::ThreadsFor(0, (last - first + kRowsPerThread - 1) / kRowsPerThread);
    std::vector<TPassPart> made(static_cast<std::size_t>(runs));
    std::vector<std::atomic<bool>> run_done(static_cast<std::size_t>(runs));
    std::atomic<int32_t> next_run{0};
    // The main thread shows the progress of every row, in order, as the
    // runs before it are done: the percentages a row at a time gave.
    int32_t runs_shown = 0;
    int32_t rows_shown = first;
    int32_t percent_shown = -1;
    const auto show_progress = [&] {
      while (runs_shown < runs && run_done[static_cast<std::size_t>(runs_shown)].load(std::memory_order_acquire))
        ++runs_shown;
      for (const int32_t done = std::min(last, first + runs_shown * kRowsPerRun); rows_shown < done; ++rows_shown) {
        const auto percent = static_cast<int32_t>(int64_t{rows_shown} * 100 / rows);
        if (percent != percent_shown) datamodel::GlobalProgress().ThisPercent(percent);
        percent_shown = percent;
      }
    };
    platform::RunInParts(static_cast<std::size_t>(threads), [&](std::size_t) {
      for (int32_t run; (run = next_run.fetch_add(1)) < runs;) {
        const int32_t from = first + run * kRowsPerRun;
        PassRows(inputs, sides, a, ordered_alike, from, std::min(last, from + kRowsPerRun), kept_in_pass1,
                 made[static_cast<std::size_t>(run)]);
        run_done[static_cast<std::size_t>(run)].store(true, std::memory_order_release);
        if (!platform::OnWorkerThread()) show_progress();
      }
    });
    if (!on_worker) show_progress();
    for (TPassPart& part : made) {
      if (part.failure) std::rethrow_exception(part.failure);
      out.kept.insert(out.kept.end(), std::make_move_iterator(part.kept.begin()),
                      std::make_move_iterator(part.kept.end()));
      out.found += part.found;
      out.not_found += part.not_found;
      out.ignored_by_consistency += part.ignored_by_consistency;
    }
    first = last;
  }
}

void TKWComparison::PassRows(const TKWPassInputs& inputs, const TKWSide (&sides)[2], TSideIndex a, bool ordered_alike,
                             int32_t first, int32_t last, std::vector<uint8_t>& kept_in_pass1, TPassPart& out) try {
  const TSideIndex b = a == kText ? kReference : kText;
  wordlists::TQMWordList& words = *sides[a].list;
  wordlists::TQMWordList& other = *sides[b].list;
  const TKWRowIndex* index = sides[b].index;
  const bool full_lemmas = inputs.full_lemmas;
  const auto min_texts =
      static_cast<int32_t>(std::trunc(inputs.n_texts[a] * (static_cast<double>(inputs.min_percent_of_texts) / 100)));
  // The rows to look up, and where each is found: first those found alone
  // by their bytes, then the others between them, or by the whole search.
  std::vector<int32_t> looked_up;
  std::vector<int32_t> found_at;
  for (int32_t r = first; r < last; ++r) {
    if (full_lemmas && words.IsJoinedElsewhere(r)) continue;
    const wordlists::TWordlist_entry_rec& row = words.Entry(r)->data;
    if (row.n_files < min_texts) {
      ++out.ignored_by_consistency;
      continue;
    }
    if (words.CorrectFreq(r, full_lemmas) < inputs.min_frequency) continue;
    looked_up.push_back(r);
    found_at.push_back(index ? index->FindAlone(other, row) : TKWRowIndex::kSearch);
  }
  const std::size_t n = looked_up.size();
  // The row found alone for the nearest word after each, when the words
  // are in the other list's order.
  std::vector<int32_t> next_alone(ordered_alike ? n : 0);
  for (int32_t i = static_cast<int32_t>(next_alone.size()) - 1, next = other.Count(); i >= 0; --i) {
    next_alone[static_cast<std::size_t>(i)] = next;
    if (found_at[static_cast<std::size_t>(i)] >= 0) next = found_at[static_cast<std::size_t>(i)];
  }
  int32_t alone_before = -1;
  for (std::size_t i = 0; i < n; ++i) {
    const int32_t r = looked_up[i];
    const wordlists::TWordlist_entry_rec& row = words.Entry(r)->data;
    int32_t found = found_at[i];
    if (found >= 0)
      alone_before = found;
    else if (ordered_alike)
      found = index->FindBetween(other, row, alone_before, next_alone[i]);
    else
      found = other.FindWordShared(row.w, row.suffix, row.prefix);
    int32_t freq[2] = {0, 0};
    freq[a] = words.CorrectFreq(r, full_lemmas);
    if (found >= 0) {
      ++out.found;
      freq[b] = other.CorrectFreq(found, full_lemmas);
    } else {
      ++out.not_found;
    }
    // Pass 2 meets again, through the text row it finds, every word pass 1
    // kept.
    if (a == kReference && found >= 0 && kept_in_pass1[static_cast<std::size_t>(found)]) continue;
    TKeyword_entry_rec rec = KeynessEntryRec(freq[kText], freq[kReference], inputs.tokens[kText],
                                             inputs.tokens[kReference], inputs.procedure);
    if (!IsKept(inputs, rec.keyness)) continue;
    rec.n_files = row.n_files;
    rec.word = datamodel::MakeStoredWord(row.w.ToWide(words.Codepage), inputs.unicode, inputs.codepage);
    rec.prefix = datamodel::MakeStoredWord(row.prefix.ToWide(words.Codepage), inputs.unicode, inputs.codepage);
    rec.suffix = datamodel::MakeStoredWord(row.suffix.ToWide(words.Codepage), inputs.unicode, inputs.codepage);
    out.kept.push_back(std::move(rec));
    if (a == kText) kept_in_pass1[static_cast<std::size_t>(r)] = 1;
  }
} catch (...) {
  // Out of memory: the pass fails as a whole, on the calling thread.
  out.failure = std::current_exception();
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
