// The collocate script over a whole word list; see collocate_script.h.
#include "concordance/collocate_script.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "concordance/collocate_compute.h"
#include "concordance/conc_runs.h"
#include "platform/lemma/lemma_calls.h"
#include "platform/maths/association.h"
#include "platform/rt/file_checks.h"
#include "platform/rt/files.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "platform/text/collation.h"
#include "platform/toolhub/toolhub.h"
#include "textinput/file_details.h"
#include "textinput/reading_settings.h"

namespace qm::concordance {

namespace fs = std::filesystem;

namespace {

constexpr int kScoreDecimals = 3;
constexpr std::size_t kProgressMessageLength = 100;

platform::TConcgramMutualChecks RelationshipChecks() {
  platform::TMutual_info_settings32 settings;
  platform::GetConcgramMutualChecks(settings);
  platform::TConcgramMutualChecks checks;
  for (int m = 0; m < platform::kMutualInfoProcCount; ++m)
    checks.thresholds[static_cast<std::size_t>(m)] = settings.Threshold(m);
  checks.any_score_suffices = settings.AnyScoreMode();
  return checks;
}

bool Within(int64_t value, int32_t least, int32_t most) { return value >= least && value <= most; }

// A cell as the grid shows it: a number with its column's decimals, a text
// with its prefix and suffix.
std::u16string CellText(TCollocateList& list, int32_t column, int32_t grid_row) {
  int32_t row = grid_row;
  const datamodel::drawgrid_data_rec rec = list.DrawgridDataRec(column, row, list.BaseGridKind, true);
  if (rec.data_kind == datamodel::TDataKind::WholeNumber || rec.data_kind == datamodel::TDataKind::Decimal)
    return platform::FormattedWithDecimals(rec.value, rec.decimals);
  return rec.prefix + rec.text + rec.suffix;
}

// The cells of a grid row, tab-separated, without the search word and the
// single score, which the six scores after them replace.
std::u16string RowCells(TCollocateList& list, int32_t grid_row) {
  std::u16string line;
  for (int32_t column = 1; column < list.GridHeadings().Count(); ++column) {
    if (column == kCollocateSearchWordColumn || column == kCollocateAssociationColumn) continue;
    if (!line.empty()) line += u'\t';
    line += CellText(list, column, grid_row);
  }
  return line;
}

// The collocates of one word as the script writes them: the measure's
// name, the headings and the rows that pass. Empty when no row other than
// the word itself passes.
std::u16string CollocateFileText(T_WholeConcordHolder& word_holder, const std::u16string& word,
                                 const platform::TCollocateScriptSettingsRec& script) {
  TCollocateList& list = word_holder.CollocateList();
  if (list.Count() > 1) {
    list.SetSortKey(0, TCollocateSort::col_association);
    list.SetSortKey(1, TCollocateSort::col_word);
    list.SetASortAscends(0, false);
    list.SetASortAscends(1, true);
    list.DoASort(-1, 0, list.Count() - 1, false);
  }
  const platform::TConcgramMutualChecks checks = RelationshipChecks();
  std::u16string text = platform::MutualInfoChoices(word_holder.Settings().AssociationMeasure()) + u"\r\n";
  text += RowCells(list, 0);
  for (int m = 0; m < platform::kMutualInfoProcCount; ++m)
    text += u"\t" + platform::MutualInfoChoices(static_cast<uint8_t>(m));
  text += u"\r\n";
  bool worth_saving = false;
  for (int32_t row = 0; row < list.Count(); ++row) {
    platform::MyYieldProcess();
    const auto* entry = dynamic_cast<const TCollocateEntry*>(list.GetItem(row));
    if (entry == nullptr || !entry->data.scores) continue;
    const TCollocateEntryRec32& d = entry->data;
    if (!Within(d.total, script.MinCollocateFrequency(), script.MaxCollocateFrequency()) ||
        !platform::PassesRelationshipThresholdTests(*d.scores, checks))
      continue;
    text += RowCells(list, row + 1);
    // A score that cannot be computed leaves its cell empty.
    for (float score : *d.scores) {
      text += u'\t';
      if (score != TCollocateEntryRec32::kNoScore) text += platform::FormattedWithDecimals(score, kScoreDecimals);
    }
    text += u"\r\n";
    if (platform::CompareStringW(list.LCID(), platform::kCompareIgnoreCase, d.collocate, word) != 0)
      worth_saving = true;
  }
  return worth_saving ? text : std::u16string{};
}

}  // namespace

TReferenceFrequencies ReferenceFrequenciesOf(wordlists::TQMWordList& words, datamodel::TQMStatsList& stats,
                                             bool full_lemma_processing) {
  TReferenceFrequencies reference;
  reference.total = wordlists::RunningWordsCounted(words, stats);
  words.EnsureAlphabeticalAscendingSort();
  reference.Find = [&words, full_lemma_processing](std::u16string_view word, int32_t& freq) {
    const int32_t row = words.Find_WordStr(std::u16string(word), false);
    if (row < 0) return false;
    freq = words.CorrectFreq(row, full_lemma_processing);
    return true;
  };
  return reference;
}

int32_t ComputeAndSaveCollocatesForWholeWordList(T_WholeConcordHolder& holder, const std::string& SaveFolder,
                                                 wordlists::TQMWordList& aWordList,
                                                 datamodel::TQMStatsList& aStatsList) {
  std::error_code error;
  fs::create_directories(SaveFolder, error);
  if (!fs::is_directory(SaveFolder, error)) return 0;
  // The holder keeps no translation list of its own; the tag handler
  // prepares what it needs of the one read here.
  textinput::TTagsToTranslateList translations(holder.TextSettings().LCID(),
                                              static_cast<uint16_t>(holder.TextSettings().CodePage()));
  holder.TextTagHandler().UpdateFromSharedSettings(textinput::CurrentReadingSettings(), translations);
  textinput::TQMFileDetails texts(false, platform::current_tool_var, nullptr);
  // A text that is gone is passed over: the others still give collocates.
  aStatsList.BuildQMFileDetails([&texts](const datamodel::TChosenTextDetails& d, const std::string& folder) {
    texts.ToolAddAFile((fs::path(folder) / d.short_name).string());
    return true;
  });
  platform::TCollocateScriptSettingsRec script;
  platform::GetCollocateScriptSettings(script);

  // The word list is the reference; its words are read by row, before the
  // look-ups sort it.
  std::vector<wordlists::TWordlist_entry_rec> rows;
  for (int32_t i = 0; i < aWordList.Count(); ++i) rows.push_back(aWordList.Entry(i)->data);
  const TReferenceFrequencies reference = ReferenceFrequenciesOf(aWordList, aStatsList, true);

  int32_t written = 0;
  for (const wordlists::TWordlist_entry_rec& row : rows) {
    platform::MyYieldProcess();
    const std::u16string word = row.w.ToWide(aWordList.Codepage);
    if (!WordPassesLimits(script, word, row.f, row.n_files)) continue;
    T_WholeConcordHolder word_holder(nullptr, nullptr, nullptr, platform::list_type::Concordance,
                                     platform::Global_stopLemmaMatchLoaded[platform::kStopList],
                                     platform::Global_stopLemmaMatchLoaded[platform::kLemmaList],
                                     holder.TextTagHandler());
    textinput::TSearchWordItems search_words;
    search_words.AddASearchWord(word);
    int32_t converted = 0;
    if (!MakeConcordance(word_holder, texts, {.searchworditems = search_words}, converted) ||
        !Within(word_holder.CollocateList().Count(), script.MinCollocates(), script.MaxCollocates()) ||
        !ComputeAssociationScores(word_holder, reference, true, kCollocateTotalColumn, nullptr))
      continue;
    const std::u16string text = CollocateFileText(word_holder, word, script);
    if (text.empty()) continue;
    const fs::path file = fs::path(SaveFolder) / (platform::AcceptableFilename(platform::Utf16ToUtf8(word)) + ".txt");
    if (!platform::WriteUTF16TextFile(file.string(), text)) continue;
    ++written;
    if (holder.ShowProgressNOutOfandMessageProc)
      holder.ShowProgressNOutOfandMessageProc(
          written, static_cast<int32_t>(rows.size()),
          platform::FormatResource("_QMXSavedOK", {word}).substr(0, kProgressMessageLength));
  }
  return written;
}

}  // namespace qm::concordance
