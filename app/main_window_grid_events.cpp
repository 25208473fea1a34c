// The main window's grid events: double clicks, the source-text request and
// the answers every grid is given.
#include "app/main_window_grid_events.h"


#include "app/grid_owner_answers.h"

namespace qm::app {
namespace {

constexpr int32_t kWordColumn = 1;

// List types (the values the window's pages bind).
constexpr int32_t kKeyWordsList = 1;
constexpr int32_t kDatabaseList = 2;
constexpr int32_t kPlotList = 11;
constexpr int32_t kAssociatesList = 15;
constexpr int32_t kFileNamesList = 17;
constexpr int32_t kLinksList = 18;

}  // namespace

TGridDoubleClick DoubleClickFor(int32_t list_type, int32_t original_column, int32_t data_row) {
  if (data_row < 1) return TGridDoubleClick::Nothing;
  switch (list_type) {
    case kKeyWordsList:
      return original_column == 10 ? TGridDoubleClick::EditSetColumn : TGridDoubleClick::Nothing;
    case kDatabaseList:
      if (original_column == 1 || original_column == 6) return TGridDoubleClick::ShowAssociates;
      return original_column == 7 ? TGridDoubleClick::EditSetColumn : TGridDoubleClick::Nothing;
    case kPlotList:
      return original_column == 6 ? TGridDoubleClick::PlotPositions : TGridDoubleClick::Nothing;
    case kAssociatesList:
      return original_column == 5 ? TGridDoubleClick::EditSetColumn : TGridDoubleClick::Nothing;
    case kFileNamesList: return TGridDoubleClick::OpenSourceFile;
    case kLinksList: return original_column == 4 ? TGridDoubleClick::LinkDetails : TGridDoubleClick::Nothing;
    default: return TGridDoubleClick::Nothing;
  }
}

std::u16string WordOfDataRow(views::TQMGvStringGrid& grid, int32_t data_row) {
  const views::TGridCellRec rec = grid.GetADrawgridDataRec(kWordColumn, data_row, true);
  return rec.prefix + rec.text + rec.suffix;
}

std::vector<std::u16string> SelectedWords(views::TQMGvStringGrid& grid) {
  std::vector<std::u16string> words;
  if (grid.CurrentQMList == nullptr) return words;
  const platform::TGridRect sel = grid.Selection();
  for (int32_t r = sel.Top; r <= sel.Bottom; ++r) {
    const int32_t data_row = grid.GridRowToDataRow(r);
    if (data_row >= 1 && data_row <= grid.CurrentQMList->Count()) words.push_back(WordOfDataRow(grid, data_row));
  }
  return words;
}

TGridDoubleClick AnswerDoubleClick(views::TQMGvStringGrid& grid, int32_t col, int32_t row,
                                   const TGridEventJobs& jobs) {
  datamodel::TQMBaseDataClass* list = grid.CurrentQMList;
  if (list == nullptr) return TGridDoubleClick::Nothing;
  const int32_t data_row = grid.GridRowToDataRow(row);
  if (data_row > list->Count()) return TGridDoubleClick::Nothing;  // the overall rows open nothing
  const TGridDoubleClick asked =
      DoubleClickFor(static_cast<int32_t>(grid.CurrentListType()), list->Original_Column(col), data_row);
  switch (asked) {
    case TGridDoubleClick::EditSetColumn:
      if (jobs.EditSetColumn) jobs.EditSetColumn(grid);
      break;
    case TGridDoubleClick::ShowAssociates:
      if (jobs.ShowAssociates) jobs.ShowAssociates(WordOfDataRow(grid, data_row));
      break;
    case TGridDoubleClick::PlotPositions:
      if (jobs.ShowPlotPositions) jobs.ShowPlotPositions(grid, data_row);
      break;
    case TGridDoubleClick::OpenSourceFile:
      if (jobs.OpenSourceFile) jobs.OpenSourceFile(grid.GetADrawgridDataRec(kWordColumn, data_row, true).text);
      break;
    case TGridDoubleClick::LinkDetails:
      if (jobs.ShowLinkDetails) jobs.ShowLinkDetails(grid, data_row);
      break;
    case TGridDoubleClick::Nothing: break;
  }
  return asked;
}

bool AnswerSourceTexts(REzuzOdeZadaz& window, views::TQMGvStringGrid& grid, const TGridEventJobs& jobs) {
  if (!jobs.ShowSourceText || grid.CurrentQMList == nullptr) return false;
  const bool shown = jobs.ShowSourceText(SelectedWords(grid));
  if (shown) window.GvOfficePager1.SetActivePage(&window.GvOfficePageSourceText);
  return shown;
}

void SetGridEvents(REzuzOdeZadaz& window, views::TQMGvStringGrid& grid) {
  grid.On_StatusbarMessage = [&window](views::TQMGvStringGrid&, int32_t row, int32_t total_rows,
                                       const std::u16string& info, int32_t kind) {
    ShowStatusbarMessage(window.GvOfficeStatusBar1, row, kind, info, total_rows);
  };
  grid.On_GetSaveAsCharacters = [](views::TQMGvStringGrid&) { return SaveAsCharacters(); };
}

}  // namespace qm::app
