// The command line's file opened into the main window; see
// main_window_wiring.h.
#include "app/main_window_wiring.h"

#include "keywords/keywords_holder.h"
#include "platform/rt/file_checks.h"

namespace qm::app {

// Opens a file through the window's jobs and, once the job has succeeded, writes one line about
// the result to the stream. The count is taken from the grid, and is 0 when the grid, the results
// or their key-word list is missing.
int32_t KeyWordsShown(const REzuzOdeZadaz& window) {
  const views::TQMGvStringGrid* grid = window.GridForListType(static_cast<int32_t>(platform::list_type::KeyWords));
  if (grid == nullptr || window.Data() == nullptr || window.Data()->KWs() == nullptr) return 0;
  return grid->EntriesShown();
}

void TMainWindowOpener::ReportShown(const std::string& file) {
  // Tested first: an opened batch leaves the window without results, which the last branch would
  // report as 0 key words.
  if (platform::IsAZipFile(file))
    fOut << file << ": a batch of key-word lists, offered in the batch window to choose from\n";
  else if (fWindow.Data() != nullptr && fWindow.Data()->ThisList() == platform::list_type::KeyWordsDatabase)
    fOut << file << ": key-word database of " << fWindow.Data()->KWDBList().Count() << " entries\n";
  else
    fOut << file << ": " << KeyWordsShown(fWindow) << " key words\n";
}

bool TMainWindowOpener::OpenFileAndShow(const std::string& file, platform::list_type type) {
  // Asked before the job clears the results shown; any answer but mrYes stops here, with
  // StoredFile not yet overwritten.
  if (fWindow.CheckSaveModified(true) != platform::mrYes) return false;
  // The job takes the path from StoredFile, so it must be set before the call.
  fWindow.StoredFile.filename = file;
  fWindow.StoredFile.type = type;
  if (!fWindow.Jobs().OpenFileAndShow(type)) return false;
  ReportShown(file);
  return true;
}

bool TMainWindowOpener::MakeKeyWordsFromTextFile(const std::string& file) {
  if (!fWindow.Jobs().MakeKeyWordsFromTextFile(file)) return false;
  ReportShown(file);
  return true;
}

}  // namespace qm::app
