// Joins a list grid's layout commands (show the columns dialog, offer a
// new computed column) to the program's one columns dialog.
#pragma once

namespace qm::views {

class TQMGvStringGrid;

// Column widths show in centimetres when asked, else in inches. The unit
// is passed as a flag because the dialog's unit type and the print
// settings' unit type cannot be named in one file.
void InstallColumnsDialogActions(TQMGvStringGrid& grid, bool widths_in_centimetres);

}  // namespace qm::views
