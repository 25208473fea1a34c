// The key-word plots; see kw_plot_compute.h.
#include "keywords/kw_plot_compute.h"

#include <algorithm>
#include <filesystem>

#include "keywords/keyword_list.h"
#include "keywords/kw_plot_hits.h"
#include "keywords/kw_plot_list.h"
#include "platform/lemma/lemma_calls.h"
#include "platform/maths/dispersion.h"
#include "platform/rt/files.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/messages.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "platform/text/languages.h"
#include "platform/toolhub/toolhub.h"
#include "textinput/reading_settings.h"
#include "textinput/search_word_items.h"
#include "textinput/text_tag_handler.h"

namespace qm::keywords {

namespace {

using platform::tool_type;

// The lemma library's slot of the stop list.
constexpr int32_t kStopList = 2;
// What the word lists count every number as, when numbers are not words.
constexpr std::u16string_view kNumbersWord = u"#";

// Marks the plot list busy and records the result however the run ends.
class TPlotRun {
public:
  explicit TPlotRun(const TKWPlotJob& job) : fJob(job) { fJob.plots.SetListBusy(true); }
  ~TPlotRun() {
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

textinput::TChosenFileDetailsFullRec SourceDetails(const std::string& path) {
  const std::filesystem::path p(path);
  textinput::TChosenFileDetailsFullRec d;
  d.folder = p.parent_path().string();
  d.short_name = p.filename().string();
  d.size = platform::FileSize(path);
  d.folder_index = -1;
  d.words = -1;
  return d;
}

// Each key word of keyness 0 or more, as a literal search word that keeps
// its key-word row in its record; the numbers' word is left out and said.
void AddKeyWordsAsSearchWords(const TKeyWordList& kws, textinput::TSearchWordItems& sws, TKWPlotList& plots) {
  sws.SetTakingEntriesLiterally(true);
  plots.numbers_not_plotted = false;
  for (int32_t r = 0; r < kws.Count() && platform::panic_mode < 2; ++r) {
    platform::MyYieldProcess();
    if (kws.IsDeleted(r) || kws.Entry(r)->data.keyness < 0.0f) continue;
    if (kws.WordOfRow(r) == kNumbersWord) {
      plots.numbers_not_plotted = true;
      continue;
    }
    const int32_t before = sws.Count();
    if (!sws.AddASearchWord(kws.WordOfRow(r))) continue;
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

// Each key word with hits becomes a row, in the key words' order; the
// overall row gathers every hit.
void TakePlotRows(const TPlotHits& hits, const textinput::TSearchWordItems& sws, const TKeyWordList& kws,
                  TKWPlotList& plots) {
  const int32_t divisions = SharedPlotDivisions();
  // What the positions are counted in; the rows keep the setting as it is.
  const int32_t plot_divisions = std::max(2, divisions);
  const int32_t words = hits.words_in_text;
  TKWPlot_entry_rec overall;
  overall.divisions = divisions;
  overall.w = datamodel::TStoredWord(platform::ResourceText("_QMOverall"));
  // Every hit of every row, for the overall row.
  std::vector<int32_t> all;
  plots.sw_limit_reached = false;
  plots.SetUnicode(true);
  plots.words_in_file = words;

  for (int32_t i = 0; i < sws.Count(); ++i) {
    const std::vector<int32_t>& found = hits.positions[static_cast<std::size_t>(i)];
    if (found.empty()) continue;
    const textinput::new_search_word_format_rec sw = sws.GetSearchWordRec(i);
    overall.words_in_file = words;
    overall.hits += static_cast<int32_t>(found.size());
    TKWPlot_entry_rec rec;
    rec.divisions = divisions;
    rec.words_in_file = words;
    rec.hits = static_cast<int32_t>(found.size());
    rec.keyness = sw.spare >= 0 && sw.spare < kws.Count() ? kws.Entry(sw.spare)->data.keyness : 0.0f;
    rec.w = datamodel::TStoredWord(sw.typed_in_widestr);
    auto positions = std::make_unique<datamodel::TGeneralPlotDataList>(words, plot_divisions);
    for (int32_t position : found) positions->Add({position, {}});
    all.insert(all.end(), found.begin(), found.end());
    rec.dispersion = DispersionOfHits(found, words, plot_divisions);
    plots.Add(std::make_unique<TKWPlotEntry>(&plots, std::move(rec), std::move(positions), true, false));
  }
  plots.NumberRowsAsPartners();
  // Every row is of the same text, so the overall hits spread over its words.
  std::sort(all.begin(), all.end());
  auto overall_positions = std::make_unique<datamodel::TGeneralPlotDataList>(overall.words_in_file, plot_divisions);
  for (int32_t position : all) overall_positions->Add({position, {}});
  overall.dispersion = DispersionOfHits(all, overall.words_in_file, plot_divisions);
  plots.OverallPlotEntry->ClearWordAndPositions();
  plots.OverallPlotEntry->data = std::move(overall);
  plots.OverallPlotEntry->data.IsOverallEntry = true;
  plots.OverallPlotEntry->plot_positions = std::move(overall_positions);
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
  platform::panic_mode = 0;
  platform::textsett_rec32 text_settings;
  platform::GetTextSettings(text_settings);
  textinput::TConcordTextTagHandler tags(tool_type::Controller, static_cast<uint32_t>(text_settings.LCID()),
                                         static_cast<uint32_t>(text_settings.CodePage()));
  tags.LoadCurrentTextMarkers(textinput::CurrentReadingSettings());
  const uint32_t lcid = job.kws.LCID();
  const textinput::TChosenFileDetailsFullRec details = SourceDetails(source_path);

  job.plots.overall_row_wanted = true;
  textinput::TSearchWordItems sws;
  AddKeyWordsAsSearchWords(job.kws, sws, job.plots);
  job.plots.ClearRows();
  if (sws.Count() == 0) return false;

  std::vector<textinput::new_search_word_format_rec> key_words;
  key_words.reserve(static_cast<std::size_t>(sws.Count()));
  for (int32_t i = 0; i < sws.Count(); ++i) key_words.push_back(sws.GetSearchWordRec(i));
  const bool precomposed = platform::LanguageHasCombiningCharacters(lcid) || text_settings.RequiresPrecomposed();
  try {
    TPlotHits hits;
    run.result = FindPlotHits(key_words, lcid, precomposed, details, tags, hits) &&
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
