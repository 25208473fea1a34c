// The save-as step of a grid's export: the program's one save-as dialog,
// prepared for the grid and shown; on OK the grid takes the choices that
// shape its cells, and the stop level is cleared for the export to come.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "views/grid_export_walk.h"

namespace qm::views {

// What the grid's owner answers for the save-as step.
struct TSaveAsOwnerEvents {
  // The folder the dialog starts in the first time it is shown.
  std::function<std::string(TQMGvStringGrid& Sender)> GetInitialSaveAsFolder;
  // The context length the user set, when it changed.
  std::function<void(TQMGvStringGrid& Sender, int32_t characters)> SetSaveAsCharacters;
};

// True when the user chose a file in a folder that can be written; the
// choices are then in SaveAsTxtDlgFeb2012->ExportSettings. A folder that
// cannot be written is reported and answers false, as does Cancel.
bool GotSaveAsChoices(TQMGvStringGrid& grid, save_as_format_type defaultFormat, const TSaveAsOwnerEvents& events);

}  // namespace qm::views
