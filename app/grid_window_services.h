// What the main window gives its list grids, made once with the window:
// the type-in box and its case-sensitive check box on the tool bar, the
// program's clipboard, a printer (whose pages go to PDF files in the
// output folder), the print and clipboard settings of the suite, and every
// owner event and output action installed on every grid page. The commands
// the grids share (Ruler, Find, Close...) act on the grid of the page shown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/common_commands.h"
#include "app/source_text_page.h"
#include "platform/ui/printer.h"
#include "platform/window/check_box.h"
#include "platform/window/combo_box.h"
#include "views/grid_printing.h"
#include "views/list_grid.h"
#include "views/printer_rec.h"

namespace qm::app {

class REzuzOdeZadaz;
struct TGridDialogs;

// The folder print files go to: $QM_OUT when set, else the program's
// private temporary folder.
std::string PrintOutputFolder();

class TGridWindowServices {
public:
  // Installs everything on the window's grid pages; the window must
  // outlive this object, which it owns.
  explicit TGridWindowServices(REzuzOdeZadaz& window);
  ~TGridWindowServices();
  TGridWindowServices(const TGridWindowServices&) = delete;
  TGridWindowServices& operator=(const TGridWindowServices&) = delete;

  // The grid of the page shown when results are loaded, else nullptr.
  views::TQMGvStringGrid* CurrentGrid() const;

  platform::TComboBox& ElComboBoxTyping;
  platform::TCheckBox& GvOfficeCheckBoxCaseSensitiveSearch;
  platform::TPrinter& Printer() { return fPrinter; }
  views::TQMPrinter_rec& PrintInfo() { return fPrintInfo; }
  // The file the last print job wrote (empty before any).
  const std::string& LastPrintFile() const { return fLastPrintFile; }

  // What the shared commands reach in the window.
  TCommonCommandWindow CommonCommandWindow();
  TCommonCommandState& CommonCommandState() { return fCommonState; }

  // The type-in box's text changed: the row it finds (find mode) or the
  // value typed (edit mode) on the current grid.
  void EditTypingChange();
  // Enter in the type-in box: the tool bar closes unless the user keeps
  // it, and the grid takes the focus.
  void EditTypingKeyDown(uint16_t key);
  bool ToolbarShowing() const;
  void ShowOrHideToolbar(bool showing);

  // The window's own commands that belong to the grids.
  void ClearSetColumnOfCurrentGrid();
  // The source-text page's copy: its selected key word, else its text.
  void CopySourceText();
  // The source-text command on the source-text page: the key-word grid's
  // selected words, as that grid asks.
  void ShowSourceTextOfKeyWords();
  TGridDialogs& Dialogs() { return *fDialogs; }
  TSourceTextPage& SourceText() { return fSourceText; }
  // The status bar's pop-up menu: "Find", "Set" and "Edit" set the key-press
  // mode of the grid shown (tags 0, 1 and 2).
  platform::TPopupMenu& StatusBarPopupMenu;
  REzuzOdeZadaz& Window() { return fWindow; }

  // The file the next print job writes: print-N.pdf in the output folder.
  std::string NextPrintFile();

  // A settings file being opened in the text editor is said on the status
  // bar (shown for it in the window without results) until the editor's
  // start is over, when the saying goes.
  void TellEditorOpening(const std::u16string& text);
  void EditorStartOver();

private:
  void InstallOnGrid(views::TQMGvStringGrid& grid);
  bool AskPrintFile(views::TPrintDialogRequest& request, platform::TPrinter& printer);

  REzuzOdeZadaz& fWindow;
  platform::TPrinter fPrinter;
  views::TQMPrinter_rec fPrintInfo;
  std::string fLastPrintFile;
  int32_t fPrintJobs = 0;
  TCommonCommandState fCommonState;
  std::unique_ptr<TGridDialogs> fDialogs;
  TSourceTextPage fSourceText;
  // What the status bar was told of the editor opening a file, until its
  // start is over.
  std::u16string fEditorOpening;
};

}  // namespace qm::app
