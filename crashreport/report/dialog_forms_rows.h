// A list page of the detailed dialog's form (call stack, modules,
// processes): the rows of TListViewItems in a grid that paints every row
// itself. A header row is bold in its thread's colour over a blue rule,
// with the sign that folds or unfolds its group, and its text runs across
// the columns; other rows show their image, are indented by their group's
// step and ruled underneath; a blank row ends a group. A text too long for
// its cell ends in "...". A click on a header's sign folds or unfolds it.
#pragma once

#include <memory>
#include <string>

#include "crashreport/report/dialog_coordinates.h"
#include "crashreport/report/rows_list_items.h"
#include "platform/window/draw_grid.h"

namespace qm::crashreport {

class TCrashModuleOptions;

class TListPageGrid final : public platform::TDrawGrid {
public:
  // The page's rows from the report being handled: its call stack, the
  // registered modules or the running processes; the columns as wide as
  // the settings file keeps them.
  TListPageGrid(TListPage page, const TCrashModuleOptions& options, std::string settingsFile);
  // The columns' widths go back to the settings file.
  ~TListPageGrid() override;

  const TListViewItems& Items() const { return *fItems; }
  // A double click or Enter on the call stack's current row: a header or
  // separator opens or closes its group.
  void ActivateCurrentRow();

private:
  void DrawRow(platform::TCanvas& canvas, int32_t col, int32_t row, const platform::TRect& rect,
               platform::TGridDrawState state);
  // The row at list position over the whole width of item: a header on a
  // rule in its thread's colour, with its sign; other rows with their image
  // and cells; the focus frame round the focused row.
  void PaintRow(platform::TCanvas& canvas, int32_t position, platform::TRect item, bool selected, bool focus);
  void Refit();

  TListPage fPage;
  std::string fSettingsFile;
  std::unique_ptr<TListViewItems> fItems;
};

}  // namespace qm::crashreport
