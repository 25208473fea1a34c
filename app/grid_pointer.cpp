// The pointer over the main window's grids.
#include "app/grid_pointer.h"

#include <algorithm>

#include "app/main_window.h"
#include "platform/rt/resources.h"

namespace qm::app {

namespace {

// The status-bar panel that shows the hit under the pointer.
constexpr int32_t kHitPanel = 2;
// Finds both the plot's grid and its page in the window, so the two lookups cannot drift apart.
constexpr int32_t kPlotListType = 11;

// Hits are numbered from 0 inside and from 1 on the screen, so hitnum 0 reads as 1; the word
// number is shown as stored.
std::u16string HitText(const concordance::TContextHitnumAndWordnum_rec& hit) {
  return platform::FormatResource("_QMHitWordContext", {int64_t{hit.hitnum} + 1, int64_t{hit.wrdnum}, hit.ctx});
}

}  // namespace

// Works in two steps: the pointer's pixel within the cell becomes a word number, and the hit
// nearest that word is then looked up.
std::u16string PlotPointerText(views::TQMGvStringGrid& grid, keywords::TKWPlotList& plots, int32_t x, int32_t y) {
  const platform::TGridCoord cell = grid.MouseToCell(x, y);
  // The column is judged by what ColumnAtPosition gives for the position, not by the position
  // itself.
  if (cell.X < 0 || cell.Y < grid.FixedRows() || grid.ColumnAtPosition(cell.X) != kPlotColumn) return {};
  const int32_t data_row = cell.Y - grid.FixedRows();
  const keywords::TKWPlotEntry* entry = plots.PlotEntryOfRow(data_row);
  datamodel::TGeneralPlotDataList* hits = plots.GeneralPlotListOfRow(data_row);
  if (entry == nullptr || hits == nullptr || hits->Count() == 0) return {};
  // An entry without a word count of its own falls back on the count held by the whole plot list.
  const int32_t words = entry->data.words_in_file > 0 ? entry->data.words_in_file : plots.words_in_file;
  const platform::TRect rect = grid.CellRect(cell.X, cell.Y);
  // The pixel is counted from the cell's left edge: x 250 in a cell starting at 200 gives 50.
  const int32_t word = keywords::TKWPlotList::WordNumFromPlotPixelPosition(*hits, entry->data.IsOverallEntry, words,
                                                                           x - rect.Left, rect.Width());
  const concordance::TContextHitnumAndWordnum_rec hit =
      plots.NearestContextWord(*hits, words, word, rect.Width(), cell.Y);
  // A record equal to a default-made one means that no hit was near.
  if (hit == concordance::TContextHitnumAndWordnum_rec{}) return {};
  return HitText(hit);
}

bool StepToPlotHit(REzuzOdeZadaz& window, int32_t step) {
  keywords::T_WholeKeywordsHolder* data = window.Data();
  views::TQMGvStringGrid* grid = window.GridForListType(kPlotListType);
  if (data == nullptr || grid == nullptr || grid->CurrentQMList != &data->KWPlots() ||
      window.GvOfficePager1.ActivePage() != window.PageForListType(kPlotListType))
    return false;
  keywords::TKWPlotList& plots = data->KWPlots();
  int32_t data_row = 0;
  // A successful step fills data_row and leaves the hit's number in
  // LastGoodContextHitnumAndWordNumRec, which is read next.
  const datamodel::TGeneralPlotDataList* hits = plots.NextGeneralPlotList(step, data_row);
  if (hits == nullptr) return false;
  // A reference, so the position and context filled in below are kept in the plot list's own
  // record.
  concordance::TContextHitnumAndWordnum_rec& hit = plots.LastGoodContextHitnumAndWordNumRec;
  const datamodel::TV2GeneralPlotDataRec point = hits->GetPlotData(hit.hitnum);
  hit.wrdnum = point.position;
  hit.ctx = point.context;
  // The selected column is kept unless it is a fixed one: with 1 fixed column, column 0 becomes 1.
  // Data row 4 under 1 fixed row is grid row 5.
  grid->SelectACell(std::max(grid->Col(), grid->FixedCols()), data_row + grid->FixedRows());
  window.GvOfficeStatusBar1.SetPanelText(kHitPanel, HitText(hit));
  return true;
}

void ShowGridHint(views::TQMGvStringGrid& grid, int32_t x, int32_t y) {
  platform::TRect cell;
  grid.Hint = grid.HintString(x, y, cell);
  grid.ShowHint = !grid.Hint.empty();
}

void SetGridPointerEvents(REzuzOdeZadaz& window, views::TQMGvStringGrid& grid) {
  // The busy flag lives in the handler, so each grid has its own. A move that arrives while a text
  // is being worked out renews the hint and goes no further.
  grid.OnMouseMove = [&window, &grid, busy = false](platform::TShiftState, int32_t x, int32_t y) mutable {
    ShowGridHint(grid, x, y);
    keywords::T_WholeKeywordsHolder* data = window.Data();
    if (busy || data == nullptr || grid.CurrentQMList != &data->KWPlots()) return;
    busy = true;
    const std::u16string text = PlotPointerText(grid, data->KWPlots(), x, y);
    // An empty text is not written, so the last hit stays on the panel when the pointer leaves the
    // plot.
    if (!text.empty()) window.GvOfficeStatusBar1.SetPanelText(kHitPanel, text);
    busy = false;
  };
}

}  // namespace qm::app
