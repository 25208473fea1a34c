// A list grid's chosen rows and columns saved as separated text, XML or
// rich text, and the choice among the grid's export formats. Each export
// puts the grid in file-export mode for its duration, replaces the target
// only with a complete file, and ends by offering the saved file, or by
// saying that it stopped or could not save (the old file then stays).
#pragma once

#include <string>

#include "views/grid_export_walk.h"

namespace qm::views {

// Cells as prefix + text + suffix + the chosen separator (TAB when none).
TExportOutcome SaveToTXT(TQMGvStringGrid& grid, const TQMExportSettings& settings, const std::string& fileName);
TExportOutcome SaveToXML(TQMGvStringGrid& grid, const TQMExportSettings& settings, const std::string& fileName);
// The cells in the screen's colours: prefix and suffix silver, the text in
// its own colour, on silver in the row-number column, the heading row and
// header lines; a TAB ends every cell and a paragraph every row.
TExportOutcome SaveToRTF(TQMGvStringGrid& grid, const TQMExportSettings& settings, const std::string& fileName);

// What a workbook export needs beyond the dialog's choices.
struct TWorkbookExportDetails {
  // The title in row 0: the print header with its date filled in.
  std::u16string title;
  int32_t plot_divisions = 8;
};

// The export a save command asked for, to settings.filename; nothing when
// the dialog ended with another format chosen (the answer is then false).
bool ExportGridAs(TQMGvStringGrid& grid, const TQMExportSettings& settings, save_as_format_type asked,
                  const TWorkbookExportDetails& workbook);

}  // namespace qm::views
