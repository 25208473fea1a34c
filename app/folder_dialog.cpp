// The folder dialog; see folder_dialog.h.
#include "app/folder_dialog.h"

#include <filesystem>

#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/window/file_chooser.h"

namespace qm::app {

// Puts a folder question to the user through the shared file chooser and writes the choice back to
// Folder, which is both the starting place and the result. After a silent run, a refusal or an
// empty answer, Folder keeps its old value.
bool TFolderDialog::Execute() {
  if (platform::Global_run_without_error_messages) return false;
  platform::TFileDialogRequest request;
  request.kind = platform::TFileDialogKind::Folder;
  request.title = Title;
  request.initial_folder = Folder;
  request.options = platform::TOpenOptions::PathMustExist;
  const platform::TFileDialogAnswer answer = platform::ChooseFiles(request);
  if (!answer.accepted || answer.files.empty() || answer.files.front().empty()) return false;
  const std::string& chosen = answer.files.front();
  // A path that passes DriveAndFileExist is cut to its parent, so C:\texts\a.txt gives C:\texts.
  Folder = platform::DriveAndFileExist(chosen) ? std::filesystem::path(chosen).parent_path().string() : chosen;
  return true;
}

}  // namespace qm::app
