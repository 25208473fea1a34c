// TKeyWordsToolJobs: the key-words tool's answers to its main window's
// jobs. Made by the window as the last step of its construction, it owns
// everything the jobs use (the getting-started wizard, the batch forms,
// the open and save dialogs, the tag handling, the chosen texts) and joins
// the window's grids to the jobs their commands raise. Every job is
// carried out here or tells the user why it cannot be.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/batch_choose_form.h"
#include "app/batch_setup_form.h"
#include "app/common_commands.h"
#include "app/keyword_jobs.h"
#include "app/main_window.h"
#include "app/start_wizard.h"
#include "platform/window/file_dialogs.h"
#include "textinput/file_details.h"
#include "textinput/tag_swap_lists.h"
#include "textinput/text_tag_handler.h"
#include "views/tool_file_dialogs.h"

namespace qm::app {

// The title of the dialog that asks where the notes go.
inline constexpr const char16_t* kSaveNotesTitle = u"Save the notes as plain text";
// The title of the dialog that asks where the key-word database's text goes.
inline constexpr const char16_t* kExportDatabaseTitle = u"Export the key-word database as plain text";
// Why key words of a word list of several texts have no plot.
inline constexpr const char16_t* kNoPlotOfSeveralTexts =
    u"No plot: these key words come from a word list of several texts, so there is no single source text to plot.";

class TKeyWordsToolJobs final : public TMainWindowJobs, private TKeyWordJobWindow {
public:
  explicit TKeyWordsToolJobs(REzuzOdeZadaz& window);
  ~TKeyWordsToolJobs() override;

  // ---- The window's jobs
  bool CommonCommand(int32_t number) override;
  bool OpenDialog() override;
  void OpenDialogAndFile() override;
  void OpenInAnotherCopy() override;
  bool OpenFileAndShow(platform::list_type type) override;
  void PrepareOpenDialogs(platform::list_type t) override;
  void RefreshTagTranslations() override { TakeTagTranslations(); }
  void NewFile() override;
  void LastFile() override;
  bool SaveResults() override;
  void WorkRequest(platform::TMessage& message) override;
  void DroppedFiles(const std::vector<std::string>& files) override;
  void CopySourceText() override;
  void ShowSourceText() override;
  std::optional<std::string> AskExportFileName() override;
  void ReadChosenTexts() override;
  std::vector<std::string> ChosenTextFiles() override;
  void ClearSetColumn() override;
  void Yikes() override;
  bool ComputeForNewPage() override;
  void TellWhatTheNewPageLeftOut() override;
  bool MakeKeyWordsFromTextFile(const std::string& text_file) override;
  void TextOfBatchRead(int32_t text) override;

  // ---- The grids' jobs
  // Asks where to save; true when a name was chosen.
  bool SaveDialog();
  // Merges a chosen saved key-word list into the results.
  void MergeWith();
  // Plots and then links of the key words.
  void Plot();
  // Links (clusters: their clusters) of the plotted key words; the page
  // asked for is shown when the user was elsewhere.
  void ComputeLinksOrClusters(bool clusters);
  // The database's associates, computed again when the user agrees.
  void Associates();
  // The file the notes page is saved to, asked of the user; nothing when
  // they cancelled.
  std::optional<std::string> AskNotesFileName();

  // ---- What the jobs own
  TFormStartWizardK Wizard;
  TFormBatchProcessSetup BatchSetup;
  TFormBatchChoose BatchChoose;
  TKeyWordJobs KeyWordJobs;
  platform::TOpenDialog OpenResultsDialog;
  platform::TSaveDialog SaveResultsDialog;
  platform::TSaveDialog ExportDialog;
  views::TForceViewSaveFileDialog NotesDialog;
  textinput::TQMFileDetails ChosenTexts;

private:
  static constexpr platform::tool_type kTool = platform::tool_type::KeyWordsTool;
  static constexpr int32_t kToolNumber = static_cast<int32_t>(kTool);

  // ---- The window's part in the key-word jobs
  platform::TModalResult CheckSaveModified() override;
  void TakeTagTranslations() override;
  std::unique_ptr<keywords::T_WholeKeywordsHolder> NewHolder(platform::list_type type) override;
  void ClearData(bool reset_stored_file) override;
  void BringControllerToFront() override;
  void ReturnFocusToTool() override;
  void ShowProgressAtCentre() override;
  bool OpenBatchZip(const std::string& zip_name, int32_t results) override;
  void ShowResults(std::unique_ptr<keywords::T_WholeKeywordsHolder> results, platform::list_type type) override;
  void ShowStatusText(const std::u16string& text) override;
  void SetCaption(const std::u16string& text) override;
  void AfterOpening(bool opened) override;

  void JoinGrid(views::TQMGvStringGrid& grid);
  // Tells the user, on the status bar, what cannot be done here.
  void TellOnStatusBar(const std::u16string& text);
  // Says which limit kept key words out of the links.
  void TellWhatTheLinksLeftOut(const keywords::T_WholeKeywordsHolder& data);
  // The links or clusters just found on their page, or the page shown
  // refreshed.
  void ShowTheLinks(keywords::T_WholeKeywordsHolder& data, bool clusters);
  bool ReadResults(keywords::T_WholeKeywordsHolder& holder);
  // The window at the size its results were saved from (inside), cut and
  // moved so that all of it, frame and menu bar too, is in the work area.
  void PlaceAsKept(const platform::TTextSize& kept);
  // Again, once the window manager has framed the window, when the frame
  // was not known as the results opened.
  void PlaceOnceFramed();
  bool OpenBatchZipToChoose();
  // Runs open; when it opens nothing and results are still shown, they
  // keep their own file and caption (a later Save must not write them
  // over a file they did not come from). True when open did.
  bool KeepingShownFile(const std::function<bool()>& open);
  // Ends a job's progress display.
  void HideProgress();

  REzuzOdeZadaz& fWindow;
  textinput::TTagsToTranslateList fTagsToTranslate;
  textinput::TTextTagHandler fTagHandler;
  // Links found for a page turned to, whose limits are told once it shows.
  bool fNewPageLinksToTell = false;
  // The size kept with the results opened before the desktop's frame was
  // known (cx the width, cy the height), until the window is placed again.
  std::optional<platform::TTextSize> fPlaceOnceFramed;
};

}  // namespace qm::app
