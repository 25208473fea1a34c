// The open and save dialogs as components: a form keeps one, sets its
// title, folder, filter, default extension and options, and Execute asks
// the file-chooser responder (file_chooser.h). The choice lands in
// FileName, Files and FilterIndex.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/component.h"
#include "platform/window/file_chooser.h"
#include "platform/window/file_dialog_options.h"

namespace qm::platform {

class TFileDialog : public TComponent {
public:
  std::u16string Title;
  std::string InitialDir;
  std::u16string Filter;
  int32_t FilterIndex = 1;
  std::string DefaultExt;
  std::string FileName;
  TOpenOptions Options = TOpenOptions::None;
  uint8_t FolderView = 0;

  // Runs as the dialog comes to a folder, the one it opens in first.
  std::function<void()> OnFolderChange;

  TFileDialogKind Kind() const { return fKind; }
  // The files of the last choice, FileName first.
  const std::vector<std::string>& Files() const { return fFiles; }

  // Shows the dialog; true when a choice was made and stands. A silent run
  // shows nothing and gives false. A chosen name without an extension gets
  // DefaultExt; only the first file counts unless several may be chosen.
  bool Execute();

protected:
  explicit TFileDialog(TFileDialogKind kind) : fKind(kind) {}
  // Whether the chosen files are taken; the dialog is cancelled otherwise.
  virtual bool AcceptsChoice(const std::vector<std::string>&) { return true; }

private:
  TFileDialogRequest Request() const;
  std::string WithDefaultExtension(const std::string& file_name) const;

  TFileDialogKind fKind;
  std::vector<std::string> fFiles;
};

class TOpenDialog : public TFileDialog {
public:
  TOpenDialog() : TFileDialog(TFileDialogKind::Open) {}
};

class TSaveDialog : public TFileDialog {
public:
  TSaveDialog() : TFileDialog(TFileDialogKind::Save) {}

protected:
  // With OverwritePrompt, a file that exists is replaced only when the
  // user says Yes; No (also the silent answer) cancels the dialog.
  bool AcceptsChoice(const std::vector<std::string>& files) override;
};

}  // namespace qm::platform
