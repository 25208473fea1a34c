// The save-as step of a grid's export.
#include "platform/rt/work_in_progress.h"
#include "views/grid_save_choices.h"

#include <filesystem>
#include <memory>

#include "platform/rt/globals.h"
#include "platform/rt/utf.h"
#include "views/folder_access.h"
#include "views/message_routines.h"
#include "views/save_as_dialog.h"

namespace qm::views {

namespace {

// Shows the program's one save-as dialog for a grid and brings the user's choices back.
// GotSaveAsChoices fills the dialog's export settings, sets it up for the grid's selection and
// size, shows it, and then checks the chosen folder. The grid's thousands setting changes only
// after OK and a folder that can be written.
constexpr int32_t kDefaultSaveAsCharacters = 10;

// The dialog the first exporting grid makes lives as long as the program.
TSaveAsTxtDlgFeb2012& TheSaveAsDialog() {
  static std::unique_ptr<TSaveAsTxtDlgFeb2012> made;
  if (SaveAsTxtDlgFeb2012 == nullptr) made = std::make_unique<TSaveAsTxtDlgFeb2012>();
  return *SaveAsTxtDlgFeb2012;
}

}  // namespace

bool GotSaveAsChoices(TQMGvStringGrid& grid, save_as_format_type defaultFormat, const TSaveAsOwnerEvents& events) {
  // Read before TheSaveAsDialog, which may make the dialog; read later, it would be true even on
  // first use and the owner's starting folder would not be asked for.
  const bool existed = SaveAsTxtDlgFeb2012 != nullptr;
  TSaveAsTxtDlgFeb2012& dialog = TheSaveAsDialog();
  std::string folder = dialog.InitialDir();
  if (!existed && events.GetInitialSaveAsFolder) folder = events.GetInitialSaveAsFolder(grid);

  dialog.ExportSettings.save_format = defaultFormat;
  // Drops only the last extension: "notes.v2.lst" is offered as "notes.v2".
  dialog.ExportSettings.filename =
      std::filesystem::path(platform::Utf16ToUtf8(grid.Filename)).replace_extension().string();
  const int32_t characters =
      grid.On_GetSaveAsCharacters ? grid.On_GetSaveAsCharacters(grid) : kDefaultSaveAsCharacters;
  dialog.SetupSaveAs(static_cast<uint16_t>(characters), folder, grid.Selection(), grid.ColCount(), grid.RowCount(),
                     grid.CurrentListType(), static_cast<int32_t>(grid.HeaderStrings().size()));
  if (dialog.ShowModal() != platform::mrOk) return false;

  const std::string& fileName = dialog.ExportSettings.filename;
  if (!CanWriteToFolderOf(fileName)) {
    ShowCannotWriteTo(platform::Utf8ToUtf16(FolderOf(fileName)));
    return false;
  }
  grid.separating_thousands = dialog.ExportSettings.separate_thousands;
  platform::ResetStopLevel();
  // The owner hears of the context length only when it differs from the one the dialog was given.
  if (dialog.SaveAsConcCharacters != characters && events.SetSaveAsCharacters)
    events.SetSaveAsCharacters(grid, dialog.SaveAsConcCharacters);
  return true;
}

}  // namespace qm::views
