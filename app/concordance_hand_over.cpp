// The rows of a result grid turned into a concordance request; see
// concordance_hand_over.h.
#include "app/concordance_hand_over.h"

#include <algorithm>

#include "keywords/associates_list.h"
#include "keywords/keyword_list.h"
#include "keywords/kw_database.h"
#include "keywords/kw_links.h"
#include "keywords/kw_plot_list.h"
#include "keywords/link_cluster_list.h"
#include "platform/rt/globals.h"
#include "platform/services/controller_link.h"
#include "platform/toolhub/toolhub.h"

namespace qm::app {

namespace {

using datamodel::grid_alternatives;
using datamodel::TQMBaseList;
using datamodel::TQMStatsList;

// Builds a concordance request from selected grid rows and passes it on through a file and a
// controller message. CComputeConcordance prepares the member list and checks the texts, then
// takes each row's word from its grid cell, its count from InstancesToFind and its texts from
// TextsOfRow. Those texts gather in a TChosenTexts, whose list replaces the key-word statistics
// after the loop if a database or associate row supplied one. The file must be saved and the text
// settings set before the request is posted, because the receiver works from both.
constexpr grid_alternatives kConcordanceGridKind = 6;
constexpr grid_alternatives kConcordanceCollocatesGridKind = 7;

template <class TList>
TList* As(TQMBaseList& list) {
  // A pointer cast, so a list of another class gives nullptr instead of throwing, and the callers
  // then use their fallback.
  return dynamic_cast<TList*>(&list);
}

// How many instances of the row's word the concordance should find; 0 lets
// the concordance tool decide.
int32_t InstancesToFind(TQMBaseList& list, grid_alternatives kind, int32_t row) {
  using namespace keywords;
  // The grid kind picks the class to try and the cast confirms it; when the two disagree, the case
  // breaks out to the 0 at the end.
  switch (kind) {
    case TKeyWordList::kKeyWordsGridKind:
      if (auto* l = As<TKeyWordList>(list)) return l->KeywordData(row).freq_text;
      break;
    case TKWDBList::kDatabaseGridKind:
      if (auto* l = As<TKWDBList>(list)) return l->KWDBData(row).overall_freq;
      break;
    case TKWDBAssociateList::kAssociatesGridKind:
      return TTellConcordList::kAllInstances;
    case TKWClusterList::kClusterGridKind:
      if (auto* l = As<TKWClusterList>(list)) return l->ClusterData(row).freq;
      break;
    case TKWPlotList::kPlotGridKind:
      if (auto* l = As<TKWPlotList>(list)) return l->PlotData(row).hits;
      break;
    case TKWLinkList::kLinkGridKind:
      if (auto* l = As<TKWLinkList>(list)) return l->LinkData(row).hits;
      break;
    default:
      break;
  }
  return 0;
}

// The texts a database or associate row names (1-based numbers in its
// database's statistics list), with that list; no list for other rows.
struct TRowTexts {
  const TQMStatsList* database_stats = nullptr;
  keywords::TArray_of_integer numbers;
};

TRowTexts TextsOfRow(TQMBaseList& list, grid_alternatives kind, int32_t row) {
  using namespace keywords;
  if (kind == TKWDBList::kDatabaseGridKind) {
    if (const auto* db = As<TKWDBList>(list)) return {db->StatsFileList(), db->KWDBData(row).KWDB_file_numbers};
  } else if (kind == TKWDBAssociateList::kAssociatesGridKind) {
    const auto* associates = As<TKWDBAssociateList>(list);
    // Without its database an associates list has no statistics for its numbers to index, so the
    // row then names no texts.
    if (associates != nullptr && associates->Database() != nullptr)
      return {associates->Database()->StatsFileList(), associates->RelevantFilenumbers(row)};
  }
  return {};
}

// The grid column that shows the list's main word.
int32_t MainWordGridColumn(const TQMBaseList& list) {
  const datamodel::TGridHeaderList& headings = list.GridHeadings();
  // Grid and data columns are numbered separately: if the main word is data column 1 and heading 2
  // shows it, the result is 2. When no heading shows it, the data column number itself is used.
  for (int32_t col = 0; col < headings.Count(); ++col)
    if (headings.GetHeading(col).data_column == list.MainWordColumn()) return col;
  return list.MainWordColumn();
}

// The texts of every database or associate row handed over, each once, in
// the order first met.
class TChosenTexts {
public:
  void AddRow(const TRowTexts& texts) {
    if (texts.database_stats == nullptr) return;
    // The rows of a request come from one list, so one pointer serves them. fNumbers does not
    // record which database a number belongs to, so numbers from two databases must not be mixed
    // here.
    fDatabaseStats = texts.database_stats;
    // Rows naming 4, 2 and then 2, 7 leave 4, 2, 7.
    for (int32_t n : texts.numbers)
      if (std::find(fNumbers.begin(), fNumbers.end(), n) == fNumbers.end()) fNumbers.push_back(n);
  }

  // A statistics list of those texts, or nullptr when no such row came.
  std::unique_ptr<TQMStatsList> StatsList() const {
    // A nullptr tells the caller to keep the key-word statistics.
    if (fDatabaseStats == nullptr) return nullptr;
    auto stats = std::make_unique<TQMStatsList>();
    for (int32_t n : fNumbers) {
      // Numbers start at 1 and entries at 0: with 5 entries, 5 reads Entry(4), while 0 and 6 are
      // passed over.
      if (n < 1 || n > fDatabaseStats->Count()) continue;
      if (const datamodel::TStatsEntry* entry = fDatabaseStats->Entry(n - 1))
        stats->Add(std::make_unique<datamodel::TStatsEntry>(entry->DataFormatted(), *stats, false));
    }
    return stats;
  }

private:
  const TQMStatsList* fDatabaseStats = nullptr;
  std::vector<int32_t> fNumbers;
};

}  // namespace

bool TConcordanceHandOver::CComputeConcordance(const TConcordanceSelection& selection,
                                               TQMStatsList* keyword_stats,
                                               const platform::textsett_rec32& text_settings) {
  if (selection.list == nullptr || keyword_stats == nullptr) return false;
  if (fForConcordList)
    fForConcordList->Clear();
  else
    fForConcordList = std::make_unique<TTellConcordList>(platform::tool_type::KeyWordsTool,
                                                         platform::tool_type::ConcordanceTool);
  TTellConcordList& tell = *fForConcordList;
  // The list outlives a request, so the flags of the last one are reset before include_stats is
  // set below.
  tell.inclusions = TConcordInclusionsRec{};
  tell.SetTellConcordStats(keyword_stats);
  if (tell.CheckWhetherAllFilesExist() <= 0) return false;

  TQMBaseList& list = *selection.list;
  // The collocates grid is read as a concordance grid for its cells, while InstancesToFind and
  // TextsOfRow still get the original kind.
  const grid_alternatives kind = selection.kind_of_display == kConcordanceCollocatesGridKind
                                     ? kConcordanceGridKind
                                     : selection.kind_of_display;
  const int32_t word_column = MainWordGridColumn(list);
  TChosenTexts chosen_texts;
  tell.inclusions.include_stats = tell.TellConcordStats() != nullptr;
  for (int32_t grid_row : selection.selected_rows) {
    int32_t row = grid_row;
    const datamodel::drawgrid_data_rec cell = list.DrawgridDataRec(word_column, row, kind, true);
    if (!cell.in_data || row < 0) continue;  // the heading or a column-total row
    TConcordInfoRec info;
    info.instances_to_find = InstancesToFind(list, selection.kind_of_display, row);
    info.word = cell.prefix + cell.text + cell.suffix;
    // Tested before AddRow, so a row without a word does not widen the texts to search.
    if (info.word.empty()) continue;
    chosen_texts.AddRow(TextsOfRow(list, selection.kind_of_display, row));
    tell.AddInfo(info);
    platform::MyYieldProcess();
  }
  if (std::unique_ptr<TQMStatsList> texts = chosen_texts.StatsList()) tell.TakeTellConcordStats(std::move(texts));

  if (tell.Count() == 0 || !tell.SavedToTempfile()) return false;
  // Set after the save has succeeded and before the post, so a failed save leaves the shared
  // settings alone.
  platform::SetTextSettings(text_settings);
  return platform::PostRequestToController(kConcordanceHandOverRequest);
}

}  // namespace qm::app
