// The grid's layout commands joined to the columns dialog.
#include "views/grid_columns_actions.h"

#include <memory>

#include "views/column_widths.h"
#include "views/columns_dialog.h"
#include "views/list_grid.h"

namespace qm::views {
namespace {

// The program's one columns dialog, handed this grid. When there is none,
// one is made and kept by the grid's actions: it must go with the windows
// before the application does, never at program exit.
TFormColumns& PreparedColumnsDialog(TQMGvStringGrid& grid, TColumnWidthUnits units,
                                    std::unique_ptr<TFormColumns>& made) {
  if (FormColumns == nullptr) made = std::make_unique<TFormColumns>();
  FormColumns->AssignDetails(grid, grid.On_OKtoSaveCustomisedHeadings, grid.On_GridHeadersChanged,
                             grid.GetGridHeaders(grid.CurrentListType(), grid.CurrentQMList), units,
                             grid.CurrentListType());
  return *FormColumns;
}

void RaiseLayout(TQMGvStringGrid& grid) {
  if (grid.On_Layout) grid.On_Layout(grid);
}

}  // namespace

void InstallColumnsDialogActions(TQMGvStringGrid& grid, bool widths_in_centimetres) {
  const TColumnWidthUnits units =
      widths_in_centimetres ? TColumnWidthUnits::Centimetres : TColumnWidthUnits::Inches;
  auto made = std::make_shared<std::unique_ptr<TFormColumns>>();
  grid.OutputActions.ShowColumnsDialog = [units, made](TQMGvStringGrid& g) {
    TFormColumns& dialog = PreparedColumnsDialog(g, units, *made);
    dialog.Show();
    dialog.CheckAddDeleteSetColDisplay();
    RaiseLayout(g);
  };
  grid.OutputActions.OfferNewColumn = [units, made](TQMGvStringGrid& g) {
    if (!g.On_NewColumnToTry || !g.On_NewColumnCreating) return;
    TFormColumns& dialog = PreparedColumnsDialog(g, units, *made);
    dialog.Pages.SetActivePage(&dialog.ComputePage);
    dialog.LayoutPage.TabVisible = false;
    dialog.ShowModal();
    RaiseLayout(g);
    dialog.LayoutPage.TabVisible = true;
  };
}

}  // namespace qm::views
