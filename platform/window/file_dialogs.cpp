// Executing the open and save dialogs through the file-chooser responder.
#include "platform/window/file_dialogs.h"

#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/rt/message_dialog.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"

namespace qm::platform {

// Trades a dialog's fields for the installed responder's answer. Names are completed with the
// default extension before AcceptsChoice sees them, so the save dialog's replace question concerns
// the completed name. The names and filter entry are stored only after that check, so a cancelled
// or refused dialog keeps its earlier choice.
bool TFileDialog::Execute() {
  if (Global_run_without_error_messages) return false;
  // Runs before Request() copies the fields, so a folder or filter the handler sets still reaches
  // the responder.
  if (OnFolderChange) OnFolderChange();
  const TFileDialogAnswer answer = ChooseFiles(Request());
  if (!answer.accepted || answer.files.empty()) return false;
  std::vector<std::string> files;
  for (const std::string& file : answer.files) {
    files.push_back(WithDefaultExtension(file));
    if (!HasOption(Options, TOpenOptions::AllowMultiSelect)) break;
  }
  if (!AcceptsChoice(files)) return false;
  fFiles = std::move(files);
  FileName = fFiles.front();
  FilterIndex = answer.filter_index;
  return true;
}

TFileDialogRequest TFileDialog::Request() const {
  TFileDialogRequest request;
  request.kind = fKind;
  request.title = Title;
  request.initial_folder = InitialDir;
  request.filter = Filter;
  request.filter_index = FilterIndex;
  request.default_extension = DefaultExt;
  request.file_name = FileName;
  request.options = Options;
  request.folder_view = FolderView;
  return request;
}

std::string TFileDialog::WithDefaultExtension(const std::string& file_name) const {
  // Without a slash, npos + 1 wraps to 0 and the whole string is the name. Searching from here
  // ignores dots in folders: with "txt", "/a.b/notes" gives 5 and becomes "/a.b/notes.txt".
  const std::size_t name_start = file_name.find_last_of('/') + 1;
  if (DefaultExt.empty() || file_name.find('.', name_start) != std::string::npos) return file_name;
  return file_name + "." + DefaultExt;
}

bool TSaveDialog::AcceptsChoice(const std::vector<std::string>& files) {
  // Execute turns away an empty answer first, so front() exists.
  if (!HasOption(Options, TOpenOptions::OverwritePrompt) || !DriveAndFileExist(files.front())) return true;
  TMessageDlgOptions question;
  question.kind = TMessageKind::Confirmation;
  question.buttons = TMessageButtons::YesNo;
  question.default_answer = mrNo;
  return FormCentredMessageDlg("_QMFileExistsReplaceQ",
                               FormatResource("_QMFileExistsReplaceQ", {Utf8ToUtf16(files.front())}),
                               question) == mrYes;
}

}  // namespace qm::platform
