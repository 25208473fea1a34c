// TSaveAsTxtDlgFeb2012: the dialog in which the user chooses how a grid is
// exported (file, format, rows, columns, separator and a few switches). It
// writes nothing but the backup of a file about to be replaced: its choices
// land in ExportSettings, which the grid's writers read. One instance
// serves every grid and keeps its choices between exports; SetupSaveAs
// prepares it before each showing.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rt/types.h"
#include "platform/window/button.h"
#include "platform/window/check_box.h"
#include "platform/window/edit.h"
#include "platform/window/file_dialogs.h"
#include "views/stylable_form.h"
#include "platform/window/grid_types.h"
#include "platform/window/panel.h"
#include "platform/window/spin_edit.h"
#include "views/export_settings.h"

namespace qm::views {

class TSaveAsTxtDlgFeb2012 : public TGvStylableForm {
public:
  static constexpr int32_t kHelpContext = 1360;

  // The newest dialog becomes the program's one instance; it stops being
  // that when it goes.
  TSaveAsTxtDlgFeb2012();
  ~TSaveAsTxtDlgFeb2012() override;

  // Called before every showing, once the grid has put the command's
  // format in ExportSettings.save_format and its file name (without
  // extension) in ExportSettings.filename. An empty AInitialDir keeps the
  // folder used last.
  void SetupSaveAs(uint16_t aSaveASCharacters, const std::string& AInitialDir, const platform::TGridRect& ASelection,
                   int32_t aColumns, int32_t aRows, platform::list_type AListType, int32_t Aextra_headers);

  // The folder the file box starts in; the next export starts there too.
  const std::string& InitialDir() const { return FileDialog.InitialDir; }

  // The chosen format follows the file filter: default extension, file
  // name and caption change with it.
  void FormatChange();
  // The browse button: the file dialog, then FormatChange.
  void ElFileNameEdit1DialogExecute();
  // A switch that shapes the rows or columns edit changed.
  void ChkbxClick(const platform::TControl& sender);
  // Takes the choices; the dialog stays open (ModalResult none) while there
  // is no file name, a number list does not read, the folder cannot be
  // written, or an existing file is neither to be replaced nor backed up.
  void BtnOKClick();
  void BtnHelpClick();

  int32_t AllColumns = 0;
  int32_t AllRows = 0;
  int32_t extra_headers = 0;
  platform::list_type flist_type = platform::list_type::WordList;
  uint16_t SaveAsConcCharacters = 10;
  TQMExportSettings ExportSettings;
  platform::TGridRect selection;

  platform::TEdit& FileNameEdit;
  platform::TButton& BrowseButton;
  platform::TSaveDialog& FileDialog;
  platform::TPanel& RowsGroup;
  platform::TCheckBox& RowsSelectionOnly;
  platform::TEdit& RowsEdit;
  platform::TCheckBox& ExcludeLemmatised;
  platform::TPanel& ColumnsGroup;
  platform::TCheckBox& ColumnsSelectionOnly;
  platform::TEdit& ColumnsEdit;
  platform::TPanel& FormatGroup;
  platform::TCheckBox& IncludeNumbers;
  platform::TCheckBox& IncludeHeadings;
  platform::TCheckBox& SeparateThousands;
  platform::TPanel& SeparatorGroup;
  platform::TRadioButton& TabSeparator;
  platform::TRadioButton& SpecifySeparator;
  platform::TEdit& SeparatorEdit;
  platform::TSpinEdit& ConcCharacters;
  platform::TButton& OKButton;
  platform::TButton& HelpButton;

private:
  void FillRowsEdit();
  void FillColumnsEdit();
  // The number lists of the two edits; false, with a message, when one
  // does not read.
  bool ReadNumberLists();
  void NoteFirstAndLast();
  std::u16string ChosenSeparator() const;
  // The file name typed, trimmed and with the initial folder in front when
  // it names none; "" when nothing is typed.
  std::string FullFileName() const;
  // Whether the export may go to the chosen file: a name, a folder that
  // can be written, and an existing file replaced only with a backup.
  bool TargetAccepted();
};

// The dialog every grid's export uses; nullptr until the first grid that
// exports makes it.
extern TSaveAsTxtDlgFeb2012* SaveAsTxtDlgFeb2012;

}  // namespace qm::views
