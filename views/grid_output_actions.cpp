// The grid's output commands joined to their routines.
#include "views/grid_output_actions.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/rt/messages.h"
#include "views/grid_columns_actions.h"
#include "views/grid_clipboard.h"
#include "views/grid_export_walk.h"
#include "views/grid_print_preview.h"
#include "views/grid_save_to_excel.h"
#include "views/saved_file_offer.h"
#include "views/print_preview_form.h"
#include "views/save_as_dialog.h"

namespace qm::views {
namespace {

// The preview window and its handler, made on the first preview and kept.
struct TPreviewState {
  std::unique_ptr<TQMFormPrintPreview> form;
  std::unique_ptr<TPreviewHandler> handler;
};

// A grid whose cells are blank while its list is not shown would be saved
// as blank cells under a "Saved OK": the user is told instead.
bool HasDataToSave(const TQMGvStringGrid& grid) {
  if (grid.ShowsData()) return true;
  platform::ShowErrorMessage(u"There is nothing to save: the list's data is not shown.");
  return false;
}

std::function<void(TQMGvStringGrid&)> SaveAction(save_as_format_type format,
                                                 std::shared_ptr<const TOutputActionDetails> details) {
  return [format, details](TQMGvStringGrid& grid) {
    if (!HasDataToSave(grid) || !GotSaveAsChoices(grid, format, details->save_as)) return;
    const TWorkbookExportDetails workbook = details->workbook ? details->workbook(grid) : TWorkbookExportDetails{};
    ExportGridAs(grid, SaveAsTxtDlgFeb2012->ExportSettings, format, workbook);
  };
}

// The grid rows and columns the save-as dialog's rows and columns name.
TGridExcelRange ChosenCells(const TQMGvStringGrid& grid, const TQMExportSettings& chosen) {
  const auto lines = static_cast<int32_t>(grid.HeaderStrings().size());
  std::vector<int32_t> rows;
  for (int32_t r = 0; r < grid.RowCount(); ++r)
    if (std::ranges::find(chosen.rows, ExportChoiceNumberOfRow(r, lines)) != chosen.rows.end()) rows.push_back(r);
  return {std::move(rows), chosen.columns};
}

// The workbook as the grid shows it, of the rows and columns the save-as
// dialog names (its heading row and row numbers among them or not), to
// the file it names.
std::function<void(TQMGvStringGrid&)> SaveAsShownAction(std::shared_ptr<const TOutputActionDetails> details) {
  return [details](TQMGvStringGrid& grid) {
    if (!HasDataToSave(grid) || !GotSaveAsChoices(grid, save_as_format_type::Excel, details->save_as)) return;
    if (SaveAsTxtDlgFeb2012->ExportSettings.save_format != save_as_format_type::Excel) return;
    const TQMExportSettings& chosen = SaveAsTxtDlgFeb2012->ExportSettings;
    const bool headings = std::ranges::find(chosen.rows, 0) != chosen.rows.end();
    const bool numbers = std::ranges::find(chosen.columns, 0) != chosen.columns.end();
    if (SaveToExcel(grid, chosen.filename, ChosenCells(grid, chosen), headings, numbers))
      OfferToViewSavedFile(chosen.filename, u"");
  };
}

bool CanPrint(const TOutputActionDetails& details) {
  return details.print_info != nullptr && details.printer != nullptr;
}

bool Print(TQMGvStringGrid& grid, const TOutputActionDetails& details) {
  return OfferToPrint(grid, *details.print_info, *details.printer, details.print_dialog, details.confirm_many_pages);
}

// The handler keeps its page for the next command; the window gets a copy
// of every page painted, whichever command (a new page, a change of the
// page's settings) painted it.
void ShowPaintedPage(const TPreviewHandler& handler, TQMFormPrintPreview& form) {
  const platform::TMetafile* page = handler.Page();
  if (page == nullptr) return;
  auto shown = std::make_unique<platform::TMetafile>(page->Width(), page->Height());
  shown->Canvas().PlayMetafile(*page, platform::TRect{0, 0, page->Width(), page->Height()});
  form.KeepPage(std::move(shown), handler.EmptyCaption());
}

void ShowPreview(TQMGvStringGrid& grid, const std::shared_ptr<const TOutputActionDetails>& details,
                 TPreviewState& state) {
  if (!state.form) {
    state.form = std::make_unique<TQMFormPrintPreview>(*details->print_info, details->print_info_changed);
    state.handler = std::make_unique<TPreviewHandler>(
        grid, *details->print_info, [&grid, details] { Print(grid, *details); });
    state.form->CellHandler = state.handler.get();
    state.handler->OnPagePainted = [handler = state.handler.get(), form = state.form.get()] {
      ShowPaintedPage(*handler, *form);
    };
  }
  state.handler->PrintPreview();
  state.form->Show();
  // Showing names the printer; an empty page says so instead.
  state.form->SetPageCaption(state.handler->EmptyCaption());
}

}  // namespace

void InstallStandardOutputActions(TQMGvStringGrid& grid, TOutputActionDetails given) {
  const auto details = std::make_shared<const TOutputActionDetails>(std::move(given));
  TQMGridOutputActions& actions = grid.OutputActions;
  actions.SaveAsText = SaveAction(save_as_format_type::PlainText, details);
  actions.SaveAsXML = SaveAction(save_as_format_type::XML, details);
  actions.SaveAsXLS = SaveAction(save_as_format_type::Excel, details);
  actions.SaveAsShownXLS = SaveAsShownAction(details);
  actions.SaveAsRTF = SaveAction(save_as_format_type::RTF, details);

  actions.SaveToClipboard = {};
  if (details->clipboard != nullptr) {
    actions.SaveToClipboard = [details](TQMGvStringGrid& g) {
      SaveToClipboard(g, g.clipboard_settings, *details->clipboard, details->clipboard_chooser);
    };
  }

  actions.OfferToPrint = {};
  actions.PrintPreview = {};
  if (CanPrint(*details)) {
    actions.OfferToPrint = [details](TQMGvStringGrid& g) { Print(g, *details); };
    auto preview = std::make_shared<TPreviewState>();
    actions.PrintPreview = [details, preview](TQMGvStringGrid& g) { ShowPreview(g, details, *preview); };
  }

  InstallColumnsDialogActions(grid, details->print_info != nullptr &&
                                          details->print_info->Units() != TPrint_measurement_units::inches);
}

}  // namespace qm::views
