// The key-word plots; see kw_plot_compute.h.
#include "keywords/kw_plot_compute.h"

#include <climits>
#include <filesystem>

#include "concordance/conc_holder.h"
#include "concordance/conc_plot_compute.h"
#include "keywords/keyword_list.h"
#include "keywords/kw_plot_list.h"
#include "platform/lemma/lemma_calls.h"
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
#include "textinput/search_engine.h"
#include "textinput/text_tag_handler.h"

namespace qm::keywords {

namespace {

using platform::tool_type;

// The lemma library's slot of the stop list.
constexpr int32_t kStopList = 2;
// What the word lists count every number as, when numbers are not words.
constexpr std::u16string_view kNumbersWord = u"#";
// The tool whose user line filter the concordance reads.
constexpr int32_t kConcordanceTool = 1;

// For the life of a plot run the concordance settings let every hit of
// every key word become a line: no hit limit, no random sampling, no
// spacing between hits, no context or exclusion words, no user filter.
// Punctuation is not passed over: a key word is a word the word list
// counted, which never runs across punctuation ("{cracker}s" is not
// CRACKERS, "U.K." not UK). What the user set is restored afterwards.
class TEveryHitSettings {
public:
  TEveryHitSettings() : fRandomising(platform::GetRandomising()),
                        fUserFilter(platform::GetUseUserFilter(kConcordanceTool)) {
    platform::GetConcSaveRec(fSaved);
    platform::TConcSettingsRec32 every_hit = fSaved;
    every_hit.SetEntriesWantedPerSw(INT32_MAX);
    every_hit.SetSkipPunctuation(false);
    every_hit.SetAvoidDistance(-1);
    every_hit.SetContextWordsInUse(false);
    every_hit.SetExclusionsInUse(false);
    platform::SetConcSaveRec(every_hit);
    platform::SetRandomising(false);
    platform::SetUseUserFilter(kConcordanceTool, false);
  }
  ~TEveryHitSettings() {
    platform::SetConcSaveRec(fSaved);
    platform::SetRandomising(fRandomising);
    platform::SetUseUserFilter(kConcordanceTool, fUserFilter);
  }
  TEveryHitSettings(const TEveryHitSettings&) = delete;
  TEveryHitSettings& operator=(const TEveryHitSettings&) = delete;

private:
  platform::TConcSettingsRec32 fSaved;
  bool fRandomising;
  bool fUserFilter;
};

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

// The concordance's plot rows become key-word rows; the overall row
// gathers every hit.
void TakePlotRows(concordance::T_WholeConcordHolder& conc, const TKeyWordList& kws, TKWPlotList& plots,
                  int32_t words_in_file) {
  const int32_t divisions = SharedPlotDivisions();
  TKWPlot_entry_rec overall;
  overall.divisions = divisions;
  overall.w = datamodel::TStoredWord(platform::ResourceText("_QMOverall"));
  auto overall_positions = std::make_unique<datamodel::TGeneralPlotDataList>(-1, 0);
  plots.sw_limit_reached = conc.ConcordanceList().sw_limit_reached;
  plots.SetUnicode(true);
  plots.words_in_file = words_in_file;

  concordance::TConcPlotList& rows = conc.ConcPlotList();
  for (int32_t i = 0; i < rows.Count(); ++i) {
    concordance::TConcordancePlotEntry& row = *rows.Entry(i);
    const textinput::new_search_word_format_rec sw = conc.SWs().GetSearchWordRec(row.data.plot_search_word_number);
    overall.words_in_file = std::max(overall.words_in_file, row.data.words_in_file);
    overall.hits += row.data.hits;
    TKWPlot_entry_rec rec;
    rec.dispersion = row.data.dispersion_value;
    rec.divisions = divisions;
    rec.words_in_file = row.data.words_in_file;
    rec.hits = row.data.hits;
    rec.keyness = sw.spare >= 0 && sw.spare < kws.Count() ? kws.Entry(sw.spare)->data.keyness : 0.0f;
    rec.w = datamodel::TStoredWord(sw.typed_in_widestr);
    std::unique_ptr<datamodel::TGeneralPlotDataList> positions = std::move(row.general_PlotEntryList);
    if (!positions) positions = std::make_unique<datamodel::TGeneralPlotDataList>(rec.words_in_file, divisions);
    for (int32_t p = 0; p < positions->Count(); ++p) overall_positions->Add(positions->GetPlotData(p));
    plots.Add(std::make_unique<TKWPlotEntry>(&plots, std::move(rec), std::move(positions), true, false));
  }
  plots.NumberRowsAsPartners();
  // Every row is of the same text, so the overall hits spread over its words.
  overall_positions->range_of_words = overall.words_in_file;
  overall_positions->plot_divisions = std::max(2, divisions);
  overall_positions->SortByPosition();
  overall.dispersion = concordance::DispersionOfWordNumbers(*overall_positions);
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
  const TEveryHitSettings every_hit;
  platform::textsett_rec32 text_settings;
  platform::GetTextSettings(text_settings);
  textinput::TConcordTextTagHandler tags(tool_type::Controller, static_cast<uint32_t>(text_settings.LCID()),
                                         static_cast<uint32_t>(text_settings.CodePage()));
  tags.LoadCurrentTextMarkers(textinput::CurrentReadingSettings());
  const bool lemmas_loaded = platform::TheLemmaLibrary().IsLoaded(tool_type::KeyWordsTool, 0);
  const bool stops_loaded = platform::TheLemmaLibrary().IsLoaded(tool_type::KeyWordsTool, kStopList);
  concordance::T_WholeConcordHolder conc(job.OnGetCentreOfMainForm, nullptr, [](auto&&...) {},
                                        platform::list_type::Concordance, stops_loaded, lemmas_loaded, tags);
  const uint32_t lcid = job.kws.LCID();
  textinput::TSearchAndDoEngine engine(false, false, lcid);
  const textinput::TChosenFileDetailsFullRec details = SourceDetails(source_path);

  job.plots.overall_row_wanted = true;
  AddKeyWordsAsSearchWords(job.kws, conc.SWs(), job.plots);
  job.plots.ClearRows();
  if (conc.SWs().Count() == 0) return false;

  conc.ConcordanceList().SetSearchWordCount(conc.SWs().Count());
  const bool precomposed = platform::LanguageHasCombiningCharacters(lcid) || text_settings.RequiresPrecomposed();
  int32_t words = 0;
  int32_t converted = 0;
  textinput::TFileContentsSet fset = textinput::TFileContentsSet::None;
  textinput::TFileWantedType fwanted = textinput::TFileWantedType::NotYetKnown;
  try {
    run.result = conc.MadeOneFileConcordance(0, 1, precomposed, details, nullptr, &engine, &conc.SWs(), nullptr,
                                             nullptr, 0, platform::list_type::Concordance, words, converted, fset,
                                             fwanted) &&
                 concordance::ComputePlot(conc, false);
    if (run.result) TakePlotRows(conc, job.kws, job.plots, words);
  } catch (const std::exception& e) {
    // A text that cannot be searched leaves no plots, never half of them.
    platform::AddToLogFile(std::string_view(e.what()));
    job.plots.ClearRows();
    run.result = false;
  }
  return run.result;
}

}  // namespace qm::keywords
