// Which routine answers each of the main window's jobs.
#include "app/main_window_wiring.h"

#include <memory>

#include "app/common_commands.h"
#include "app/list_window_files.h"
#include "app/grid_window_services.h"
#include "app/start_wizard.h"
#include "keywords/keywords_holder.h"
#include "platform/rt/messages.h"
#include "platform/rt/utf.h"

namespace qm::app {

namespace {

constexpr platform::tool_type kTool = platform::tool_type::KeyWordsTool;

}  // namespace

bool OpenStoredFileIntoWindow(REzuzOdeZadaz& window, platform::list_type type) {
  if (window.CheckSaveModified(true) == platform::TModalResult::mrCancel) return false;
  auto holder = std::make_unique<keywords::T_WholeKeywordsHolder>(nullptr, nullptr, nullptr, type, false, false,
                                                                  nullptr);
  const bool ok = holder->ReadWholeFromFile(window.StoredFile.filename, kTool);
  AfterOpening(window, window.StoredFile, kTool, nullptr, nullptr, ok);
  if (ok) window.SetData(std::move(holder));
  return ok;
}

int32_t KeyWordsShown(const REzuzOdeZadaz& window) {
  const views::TQMGvStringGrid* grid = window.GridForListType(static_cast<int32_t>(platform::list_type::KeyWords));
  if (grid == nullptr || window.Data() == nullptr || window.Data()->KWs() == nullptr) return 0;
  return grid->RowCount() - grid->FixedRows();
}

void WireMainWindow(REzuzOdeZadaz& window) {
  const TListFileOpener open = [&window](platform::list_type type) { return OpenStoredFileIntoWindow(window, type); };

  // The wizard is made when first asked for and kept with the window's jobs,
  // so that what the user chose stays for the work request it posts.
  auto wizard = std::make_shared<std::unique_ptr<TFormStartWizardK>>();

  TMainWindowJobs jobs;
  // The grids' own services answer the shared commands, on the grid shown.
  TGridWindowServices& grids = window.GridServices();
  jobs.CommonCommand = [&grids](int32_t number) {
    return HandleCommonMenuCommand(number, grids.CommonCommandWindow(), grids.CommonCommandState());
  };
  jobs.CopySourceText = [&grids] { grids.CopySourceText(); };
  jobs.ShowSourceText = [&grids] { grids.ShowSourceTextOfKeyWords(); };
  jobs.ClearSetColumn = [&grids] { grids.ClearSetColumnOfCurrentGrid(); };
  jobs.OpenFileAndShow = open;
  jobs.NewFile = [wizard] {
    if (*wizard == nullptr) *wizard = std::make_unique<TFormStartWizardK>();
    (*wizard)->Show();
  };
  jobs.LastFile = [&window, open] { OpenLastFile(window.StoredFile, kTool, open); };
  jobs.DroppedFiles = [&window, open](const std::vector<std::string>& files) {
    HandleDroppedFiles(files, window.StoredFile, kTool, open);
  };
  window.SetJobs(std::move(jobs));
}

bool TMainWindowOpener::OpenFileAndShow(const std::string& file, platform::list_type type) {
  fWindow.StoredFile.filename = file;
  fWindow.StoredFile.type = type;
  if (!OpenStoredFileIntoWindow(fWindow, type)) return false;
  if (type == platform::list_type::KeyWordsDatabase)
    fOut << file << ": key-word database of " << fWindow.Data()->KWDBList().Count() << " entries\n";
  else
    fOut << file << ": " << KeyWordsShown(fWindow) << " key words\n";
  return true;
}

bool TMainWindowOpener::MakeKeyWordsFromTextFile(const std::string& file) {
  platform::ShowErrorMessage(u"Key words are made from word lists, not from the text file " +
                             platform::Utf8ToUtf16(file) + u": choose word lists in Getting Started.");
  return false;
}

}  // namespace qm::app
