// Edit boxes that hold file or folder names: edits, typed into as any
// edit is (the screen shows them as text entries). A file-name edit has an
// open dialog of its own behind its button: the dialog's folder, filter and
// default extension are the edit's, and the files chosen become its text,
// joined by ";" when several may be chosen. Their pictures show what the
// screen shows: the name in a box, the file-name edit's button beside it.
#pragma once

#include <string>

#include "platform/window/edit.h"
#include "platform/window/file_dialogs.h"

namespace qm::platform {

class TFileNameEdit : public TCustomEdit {
public:
  TFileNameEdit() : fDialog(Create<TOpenDialog>()) {}

  TOpenDialog& Dialog() { return fDialog; }
  const TOpenDialog& Dialog() const { return fDialog; }
  const std::string& InitialDir() const { return fDialog.InitialDir; }
  void SetInitialDir(std::string folder) { fDialog.InitialDir = std::move(folder); }

  // What the button does: runs the dialog and takes the choice as the
  // text; true when something was chosen.
  bool RunDialog();

protected:
  // The text in a box, and the button ("...") at the right end.
  void Paint(TCanvas& canvas, const TRect& area) override;

private:
  TOpenDialog& fDialog;
};

// Its text is the folder, in a box.
class TFolderNameEdit : public TCustomEdit {
protected:
  void Paint(TCanvas& canvas, const TRect& area) override;
};

}  // namespace qm::platform
