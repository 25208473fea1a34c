// The key-word plots; see kw_plot_compute.h.
#include "keywords/kw_plot_compute.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "datamodel/progress.h"
#include "keywords/keyword_list.h"
#include "keywords/kw_plot_ahead.h"
#include "keywords/kw_plot_hits.h"
#include "keywords/kw_plot_list.h"
#include "keywords/kw_texts_reading.h"
#include "platform/lemma/lemma_calls.h"
#include "platform/maths/dispersion.h"
#include "platform/rt/files.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/messages.h"
#include "platform/rt/resources.h"
#include "platform/rt/helper_threads.h"
#include "platform/rt/utf.h"
#include "platform/rt/work_in_progress.h"
#include "platform/toolhub/toolhub.h"
#include "textinput/search_word_items.h"
#include "textinput/text_being_read.h"
#include "wordlists/text_reading_pool.h"

namespace qm::keywords {

namespace {

using platform::tool_type;

// The lemma library's slot of the stop list.
constexpr int32_t kStopList = 2;

// Marks the plot list busy and says what is being done while the run
// lasts, and records the result however it ends.
class TPlotRun {
public:
  explicit TPlotRun(const TKWPlotJob& job) : fJob(job) {
    fJob.plots.SetListBusy(true);
    datamodel::GlobalProgress().ProgressShortMessage(platform::ResourceText("_QMPlots"));
  }
  ~TPlotRun() {
    datamodel::GlobalProgress().ProgressShortMessage(u"");
    fJob.kws.Settings.SetPlotsComputed(result);
    fJob.plots.SetListBusy(false);
  }
  TPlotRun(const TPlotRun&) = delete;
  TPlotRun& operator=(const TPlotRun&) = delete;

  bool result = false;

private:
  const TKWPlotJob& fJob;
};

void LoadStopListIfWanted(const TKWPlotJob& job) {
  const auto tool = static_cast<int32_t>(tool_type::KeyWordsTool);
  job.Using_Stoplist = platform::GetLemmaMatchStopWanted(tool, kStopList);
  if (!job.Using_Stoplist || platform::TheLemmaLibrary().IsLoaded(tool_type::KeyWordsTool, kStopList)) return;
  platform::textsett_rec32 text_settings;
  platform::GetTextSettings(text_settings);
  platform::LoadedOne(tool_type::KeyWordsTool, platform::GetLemmaMatchStopFilename(tool, kStopList), kStopList,
                      static_cast<uint32_t>(text_settings.LCID()));
}

void ReportMissingSource(const TKWPlotJob& job, const std::u16string& name) {
  if (platform::keeping_log) platform::AddToLogFile(platform::Format(u"Failed to find %s", {name}));
  if (platform::Global_run_without_error_messages) {
    platform::Global_FailureMessage = platform::FormatResource("_QMCouldnTFindFileS", {name});
  } else if (!job.FailedToFindAText) {
    platform::FailedToFind(name);
  }
  job.FailedToFindAText = true;
}

// Each key word of keyness 0 or more as a search word that keeps its
// key-word row in its record.
void AddKeyWordsAsSearchWords(const TKeyWordList& kws, textinput::TSearchWordItems& sws) {
  for (int32_t r = 0; r < kws.Count() && platform::panic_mode < 2; ++r) {
    platform::MyYieldProcess();
    if (kws.IsDeleted(r) || kws.Entry(r)->data.keyness < 0.0f) continue;
    const int32_t before = sws.Count();
    if (!AddPlotSearchWord(sws, kws.WordOfRow(r))) continue;
    for (int32_t i = before; i < sws.Count(); ++i) {
      textinput::new_search_word_format_rec rec = sws.GetSearchWordRec(i);
      rec.spare = r;
      sws.SetSearchWordRec(i, rec);
    }
  }
}

// The dispersion of hits at ascending word numbers (from 1) over a text of
// words cut into divisions, in the arithmetic of a plot list's own
// (TGeneralPlotDataList::ComputedDispersion of the hits' word offsets),
// without a copy of the list's points and a yield at every point.
float DispersionOfHits(const std::vector<int32_t>& positions, int32_t words, int32_t divisions) {
  const float width = static_cast<float>(words) / static_cast<float>(divisions);
  std::vector<double> counts(static_cast<std::size_t>(divisions), 0.0);
  int32_t division = 0;
  for (int32_t position : positions) {
    // Offsets ascend, so the division of the next is never an earlier one.
    while (division < divisions && !(static_cast<float>(position - 1) < width * static_cast<float>(division + 1)))
      ++division;
    if (division == divisions) break;
    counts[static_cast<std::size_t>(division)] += 1;
  }
  return static_cast<float>(platform::DispersionValue(counts, divisions - 1));
}

// A row's positions and dispersion, made on any thread.
struct TRowFigures {
  std::unique_ptr<datamodel::TGeneralPlotDataList> positions;
  float dispersion = 0;
};

// The hits of a row: their word numbers, ascending, and their contexts
// (nullptr when none were kept).
struct TRowHits {
  const std::vector<int32_t>* positions = nullptr;
  const std::vector<std::u16string>* contexts = nullptr;
};

TRowFigures RowFigures(const TRowHits& found, int32_t words, int32_t divisions) {
  const std::vector<int32_t>& positions = *found.positions;
  TRowFigures row{std::make_unique<datamodel::TGeneralPlotDataList>(words, divisions),
                  DispersionOfHits(positions, words, divisions)};
  row.positions->Reserve(static_cast<int32_t>(positions.size()));
  for (std::size_t i = 0; i < positions.size(); ++i)
    row.positions->Add({positions[i], found.contexts != nullptr ? (*found.contexts)[i] : std::u16string()});
  return row;
}

// The overall row's figures: every hit of every row, in text order (each
// row is of the same text, so the overall hits spread over its words).
TRowFigures OverallFigures(const std::vector<TRowHits>& rows, std::size_t hits, int32_t words, int32_t divisions) {
  std::vector<std::pair<int32_t, const std::u16string*>> all;
  all.reserve(hits);
  for (const TRowHits& row : rows)
    for (std::size_t i = 0; i < row.positions->size(); ++i)
      all.emplace_back((*row.positions)[i], row.contexts != nullptr ? &(*row.contexts)[i] : nullptr);
  std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<int32_t> positions;
  std::vector<std::u16string> contexts;
  positions.reserve(all.size());
  const bool with_contexts = !rows.empty() && rows.front().contexts != nullptr;
  if (with_contexts) contexts.reserve(all.size());
  for (const auto& [position, context] : all) {
    positions.push_back(position);
    if (with_contexts) contexts.push_back(*context);
  }
  return RowFigures({&positions, with_contexts ? &contexts : nullptr}, words, divisions);
}

// The rows' figures, by row, and the overall row's. A long plot's rows
// are made in parts at once, the overall row in a part of its own: a
// point for every hit, twice, is most of a plot's work.
void MakeRowFigures(const std::vector<TRowHits>& rows, int32_t words, int32_t divisions,
                    std::vector<TRowFigures>& made, TRowFigures& overall) {
  // Fewer hits are made sooner on one thread than handed out.
  constexpr std::size_t kHitsForParts = 20000;
  std::size_t hits = 0;
  for (const TRowHits& found : rows) hits += found.positions->size();
  const std::size_t parts =
      hits < kHitsForParts ? 1
                           : static_cast<std::size_t>(std::min<int64_t>(
                                 wordlists::TTextReadingPool::ThreadsFor(0, INT32_MAX), static_cast<int64_t>(rows.size()) + 1));
  made.resize(rows.size());
  std::vector<std::exception_ptr> failures(parts);
  const auto make_rows = [&](std::size_t first, std::size_t stride) {
    for (std::size_t r = first; r < rows.size(); r += stride) made[r] = RowFigures(rows[r], words, divisions);
  };
  const auto part = [&](std::size_t p) {
    try {
      if (p == 0) overall = OverallFigures(rows, hits, words, divisions);
      // With one part, the rows come after the overall row on one thread.
      if (parts == 1)
        make_rows(0, 1);
      else if (p > 0)
        make_rows(p - 1, parts - 1);
    } catch (...) {
      failures[p] = std::current_exception();
    }
  };
  if (parts == 1)
    part(0);
  else
    platform::RunInParts(parts, part);
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

// Each key word with hits becomes a row, in the key words' order; the
// overall row gathers every hit.
void TakePlotRows(const TPlotHits& hits, const textinput::TSearchWordItems& sws, const TKeyWordList& kws,
                  TKWPlotList& plots) {
  const int32_t divisions = SharedPlotDivisions();
  // What the positions are counted in; the rows keep the setting as it is.
  const int32_t plot_divisions = std::max(2, divisions);
  const int32_t words = hits.words_in_text;
  plots.sw_limit_reached = false;
  plots.SetUnicode(true);
  plots.words_in_file = words;

  std::vector<int32_t> with_hits;
  std::vector<TRowHits> rows;
  for (int32_t i = 0; i < sws.Count(); ++i) {
    const auto k = static_cast<std::size_t>(i);
    const std::vector<int32_t>& found = hits.positions[k];
    if (found.empty()) continue;
    with_hits.push_back(i);
    rows.push_back({&found, hits.contexts.empty() ? nullptr : &hits.contexts[k]});
  }
  std::vector<TRowFigures> made;
  TRowFigures overall_made;
  MakeRowFigures(rows, words, plot_divisions, made, overall_made);

  TKWPlot_entry_rec overall;
  overall.divisions = divisions;
  overall.w = datamodel::TStoredWord(platform::ResourceText("_QMOverall"));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const textinput::new_search_word_format_rec sw = sws.GetSearchWordRec(with_hits[r]);
    overall.words_in_file = words;
    overall.hits += static_cast<int32_t>(rows[r].positions->size());
    TKWPlot_entry_rec rec;
    rec.divisions = divisions;
    rec.words_in_file = words;
    rec.hits = static_cast<int32_t>(rows[r].positions->size());
    rec.keyness = sw.spare >= 0 && sw.spare < kws.Count() ? kws.Entry(sw.spare)->data.keyness : 0.0f;
    rec.w = datamodel::TStoredWord(sw.typed_in_widestr);
    rec.dispersion = made[r].dispersion;
    plots.Add(std::make_unique<TKWPlotEntry>(&plots, std::move(rec), std::move(made[r].positions), true, false));
  }
  plots.NumberRowsAsPartners();
  overall.dispersion = overall_made.dispersion;
  plots.OverallPlotEntry->ClearWordAndPositions();
  plots.OverallPlotEntry->data = std::move(overall);
  plots.OverallPlotEntry->data.IsOverallEntry = true;
  plots.OverallPlotEntry->plot_positions = std::move(overall_made.positions);
}

}  // namespace

bool ComputePlots(const TKWPlotJob& job) {
  platform::Global_FailureMessage.clear();
  if (job.kws.Settings.SeveralTexts()) return false;
  LoadStopListIfWanted(job);
  const std::u16string source = job.kws.Settings.TextName();
  const std::string source_path = platform::FileNameToUtf8(source);
  if (!platform::DriveAndFileExist(source_path)) {
    ReportMissingSource(job, source);
    return false;
  }
  if (job.plots.ListBusy()) {
    if (platform::keeping_log) platform::AddToLogFile(u"Quitting ComputePlots because busy");
    return false;
  }

  TPlotRun run(job);
  // A plot is a job of its own: a stop asked of an earlier one is over.
  platform::ResetStopLevel();
  TPlotReading reading = PlotReadingNow(job.kws.LCID(), TextSettingsOfTheTexts(job.kws));
  reading.SetText(source_path);
  reading.context_characters = job.plots.HitContextCharactersWanted();

  job.plots.overall_row_wanted = true;
  textinput::TSearchWordItems sws;
  AddKeyWordsAsSearchWords(job.kws, sws);
  job.plots.ClearRows();
  if (sws.Count() == 0) return false;

  std::vector<textinput::new_search_word_format_rec> key_words;
  key_words.reserve(static_cast<std::size_t>(sws.Count()));
  for (int32_t i = 0; i < sws.Count(); ++i) key_words.push_back(sws.GetSearchWordRec(i));
  try {
    TPlotHits hits;
    bool found = job.hits_ahead && TakeHitsAhead(*job.hits_ahead, key_words, reading, hits);
    // Hits found ahead were read on a worker: the text is named here.
    if (found)
      textinput::ShowTextBeingRead(source_path);
    else
      found = FindPlotHits(key_words, reading, hits);
    run.result = found &&
                 std::any_of(hits.positions.begin(), hits.positions.end(), [](const auto& p) { return !p.empty(); });
    if (run.result) TakePlotRows(hits, sws, job.kws, job.plots);
  } catch (const std::exception& e) {
    // A text that cannot be searched leaves no plots, never half of them.
    platform::AddToLogFile(std::string_view(e.what()));
    job.plots.ClearRows();
    run.result = false;
  }
  return run.result;
}

}  // namespace qm::keywords
