// Joins a list grid's output commands (save as text, XML, workbook or rich
// text, copy, print, preview, the columns dialog) to the routines that
// carry them out, with what those routines need from the grid's owner.
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/printer.h"
#include "platform/window/clipboard.h"
#include "views/grid_printing.h"
#include "views/grid_save_choices.h"
#include "views/grid_text_exports.h"
#include "views/list_grid.h"
#include "views/printer_rec.h"

namespace qm::views {

// What the output routines need beyond the grid. The references must
// outlive the grid's use of its actions.
struct TOutputActionDetails {
  TSaveAsOwnerEvents save_as;
  // Asked at each workbook export: the title and plot divisions then in force.
  std::function<TWorkbookExportDetails(TQMGvStringGrid&)> workbook;
  platform::TClipboard* clipboard = nullptr;
  // The user's choice of clipboard formats; none copies as the settings say.
  std::function<void(TQMGvStringGrid&, TQMClipboardSettings&)> clipboard_chooser;
  // The print settings; their unit also sets the columns dialog's (inches
  // unless they are metric).
  TQMPrinter_rec* print_info = nullptr;
  platform::TPrinter* printer = nullptr;
  TPrintDialog print_dialog;
  TConfirmManyPages confirm_many_pages;
  // Told when the preview window changed the page settings.
  std::function<void(const TQMPrinter_rec&)> print_info_changed;
};

// Fills every output action of the grid; an action whose details are
// missing (no clipboard, no printer) is left empty and does nothing.
void InstallStandardOutputActions(TQMGvStringGrid& grid, TOutputActionDetails details);

}  // namespace qm::views
