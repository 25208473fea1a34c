// REzuzOdeZadaz: the program's one main window. It owns the results of the
// current run (a key-words holder), shows each of the holder's lists on a
// page of its own in a list grid, and sends every menu and tool-bar
// command, the wizard's work requests and the controller's messages to the
// code that carries them out. The jobs themselves (making, opening, saving
// results) are the window's own TMainWindowJobs, made with the window.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_routes.h"
#include "app/grid_lemma_match.h"
#include "app/text_print_preview.h"
#include "app/tool_data_module.h"
#include "app/tool_pages.h"
#include "keywords/keywords_holder.h"
#include "platform/rt/list_type_files.h"
#include "platform/rt/messages.h"
#include "platform/rt/work_in_progress.h"
#include "platform/speech/speech_voice.h"
#include "platform/window/memo.h"
#include "platform/window/page_control.h"
#include "platform/window/panel.h"
#include "platform/window/rich_edit.h"
#include "platform/window/status_bar.h"
#include "views/list_grid.h"
#include "views/stylable_form.h"

namespace qm::app {

// The status bar panel that shows progress and the last outcome.
inline constexpr int32_t kProgressPanel = 2;
// The controller request that starts another instance of this tool.
inline constexpr int32_t kNewInstanceCode = 4602;

class TGridWindowServices;

// One grid page of the window: where it stands, its caption, its grid's
// name, display kind and list type, and the help topic F1 opens on it.
struct TGridPageLayout {
  const char* page_name;
  const char16_t* caption;
  const char* grid_name;
  int32_t kind_of_display;
  int32_t list_type;
  int32_t help_context;
};

inline constexpr std::array<TGridPageLayout, 7> kGridPages{{
    {"GvOfficePageKWs", u"KWs", "GvStringGridKWs", 11, 1, 2190},
    {"GvOfficePagePlot", u"plot", "GvStringGridPlot", 16, 11, 2390},
    {"GvOfficePageLinks", u"links", "GvStringGridLinks", 17, 18, 2400},
    {"GvOfficePageClusters", u"clusters", "GvStringGridKWClusters", 14, 24, 2400},
    {"GvOfficePageKWDB", u"KW database", "GvStringGridKWDB", 12, 2, 2270},
    {"GvOfficePageAssociates", u"associates", "GvStringGridAssociates", 13, 15, 2230},
    {"GvOfficePageFilenames", u"filenames", "GvStringGridFilenames", 9, 17, 3390},
}};

// The help topics of the two pages that hold no grid, of the tool bar and
// of the status bar. The source-texts topic tells of the filenames, source
// text and notes pages.
inline constexpr int32_t kSourceTextPageHelpContext = 3390;
inline constexpr int32_t kNotesPageHelpContext = 3390;
inline constexpr int32_t kToolbarHelpContext = 1300;
inline constexpr int32_t kStatusBarHelpContext = 4380;

class REzuzOdeZadaz;

// The jobs of the window that other parts of the program carry out. Every
// one must be answered: a job that cannot run here tells the user so.
class TMainWindowJobs {
public:
  virtual ~TMainWindowJobs() = default;
  // True when the shared dispatcher took the number.
  virtual bool CommonCommand(int32_t number) = 0;
  // A file chosen into the stored-file record; false when none was.
  virtual bool OpenDialog() = 0;
  // The open dialog, then the file chosen read into the window: the
  // caller has asked whether to save the results shown, which stay, with
  // their own file, when nothing is opened.
  virtual void OpenDialogAndFile() = 0;
  // File > Open answered "start another copy": the file is chosen here and
  // another copy of the program opens it; the results shown stay.
  virtual void OpenInAnotherCopy() = 0;
  // Reads the stored file as list type type into the window, replacing
  // its results: the caller has asked whether to save them. They go once
  // the file is found; a batch zip leaves no results and no file in the
  // window, and is true when its lists are offered to choose from.
  virtual bool OpenFileAndShow(platform::list_type type) = 0;
  virtual void NewFile() = 0;
  virtual void LastFile() = 0;
  // Saves the window's results (asking for a name when they have none);
  // true when they were saved.
  virtual bool SaveResults() = 0;
  virtual void WorkRequest(platform::TMessage& message) = 0;
  virtual void DroppedFiles(const std::vector<std::string>& files) = 0;
  virtual void CopySourceText() = 0;
  virtual void ShowSourceText() = 0;
  virtual std::optional<std::string> AskExportFileName() = 0;
  virtual void ReadChosenTexts() = 0;
  // The full names of the texts chosen for the tool; none by default.
  virtual std::vector<std::string> ChosenTextFiles() { return {}; }
  virtual void ClearSetColumn() = 0;
  virtual void Yikes() = 0;
  // The user turned to another page: what it shows and is not computed yet
  // is computed now; true when anything was.
  virtual bool ComputeForNewPage() = 0;
  // What that computing left out, told once the page shows its list.
  virtual void TellWhatTheNewPageLeftOut() = 0;
  // Key words of a plain text against the settings' reference corpus.
  virtual bool MakeKeyWordsFromTextFile(const std::string& text_file) = 0;
  // The open dialogs prepared for list type t (see PrepareOpenDialogs).
  virtual void PrepareOpenDialogs(platform::list_type t) = 0;
  // The reading of texts takes the shared settings' tag translations
  // again, as they may have changed.
  virtual void RefreshTagTranslations() = 0;
  // Text number text (from 0) of a run has been read: the batch set-up
  // form's bar, while the form shows, moves to the texts done.
  virtual void TextOfBatchRead(int32_t text) = 0;
};

// Makes the window's jobs once the window's controls exist.
using TMainWindowJobsMaker = std::function<std::unique_ptr<TMainWindowJobs>(REzuzOdeZadaz& window)>;
// The key-words tool's own jobs (main_window_jobs.cpp).
std::unique_ptr<TMainWindowJobs> MakeKeyWordsToolJobs(REzuzOdeZadaz& window);

class REzuzOdeZadaz : public views::TGvStylableForm {
public:
  // dm: the data module whose menus and help the window uses; it must
  // outlive the window. The window makes its jobs last, with make_jobs.
  explicit REzuzOdeZadaz(TDataModuleQuillmark& dm, const TMainWindowJobsMaker& make_jobs = MakeKeyWordsToolJobs);
  ~REzuzOdeZadaz() override;
  TDataModuleQuillmark& DataModule() const { return fDataModule; }
  TMainWindowJobs& Jobs() const { return *fJobs; }

  // ---- Components -------------------------------------------------------------
  platform::TPageControl& GvOfficePager1;
  std::array<views::TQMGvStringGrid*, kGridPages.size()> Grids{};
  std::array<platform::TTabSheet*, kGridPages.size()> GridPages{};
  platform::TTabSheet& GvOfficePageSourceText;
  platform::TRichEdit& SourceTextRichEdit1;
  platform::TTabSheet& GvOfficePageNotes;
  platform::TMemo& MemoNotes;
  platform::TStatusBar& GvOfficeStatusBar1;
  platform::TPanel& GvDockPanel1;
  platform::TPanel& GvPanelToolname;
  platform::TPopupMenu& GridPopupMenu;
  platform::TPopupMenu& NotesPopupMenu;
  // The window's pop-up while it shows no data: the last file, to open it
  // again.
  platform::TPopupMenu& PopupMenuLastFile;
  // Speaks on the sound device; without a screen, into WAV files in the
  // output folder.
  platform::TSpeechVoice SpeechVoice;

  // The grid of the page showing list type t (its table entry), or nullptr.
  views::TQMGvStringGrid* GridForListType(int32_t t) const;
  platform::TTabSheet* PageForListType(int32_t t) const;

  // ---- Results ------------------------------------------------------------------
  keywords::T_WholeKeywordsHolder* Data() const { return fData.get(); }
  // The window takes new results (replacing any) and shows them.
  void SetData(std::unique_ptr<keywords::T_WholeKeywordsHolder> data);
  platform::TQMStored_File_rec StoredFile;

  // ---- Operations the window's Parts share ------------------------------------------
  void ClearWindow();
  void ClearData(bool reset_stored_file);
  void RefreshWindow(bool after_new_data);
  // A line of what was done to the results, at the end of both the notes
  // page and the results' notes, so that the page shows it now and a save
  // (which takes the page's text) keeps it; what was typed on the page is
  // kept too.
  void AddLaterNote(const std::u16string& line);
  // The grid's list was matched as the match is chosen now; taking the
  // focus again matches it only once the choice has changed.
  void NoteListMatched(const views::TQMGvStringGrid& grid);
  // How questions name the results shown: their file, else the caption a
  // merge or a batch gave them, else as the results in this window (the
  // caption is then the tool's name, which says nothing of them).
  std::u16string ResultsName() const;
  // mrYes: go on (saved, or nothing to save, or the user said not to);
  // mrNo: the save failed; mrCancel: the user stopped. Unless no_clear, a
  // go-on clears the window.
  platform::TModalResult CheckSaveModified(bool no_clear);
  void ShowPageForListType(int32_t t);
  // The open dialogs prepared for list type t, then its page shown.
  void SetDialogsForListType(int32_t t);
  void BindListsToPages();
  bool HasDataAndCurrentGrid() const;
  bool OnSourceTextPage() const;
  // The help topic of the page shown.
  int32_t PageHelpContext() const;
  // The program turns to page itself, inside a command, as a person's turn
  // would (what the page lacks is computed); the work under way is the
  // command's own, so the turn is never refused as busy.
  void TurnToPage(platform::TTabSheet& page);

  // ---- Commands -----------------------------------------------------------------------
  // The one dispatcher of menu items and tool-bar buttons, by command number.
  void HandleMenuCommand(int32_t number);
  // The shared close command's callback.
  void CloseData();
  // Where a text's printed pages go, and the status bar told of them.
  TTextPrintTarget TextPrintTarget();
  // The notes or the source text shown, in the print preview; false on
  // another page.
  bool PreviewPageText();
  // Speaks what the grid's current cell shows in the grid's language; the
  // status bar names the file when the speech went into one, and a failure
  // is shown in a message.
  void SpeakACell(views::TQMGvStringGrid& grid);

  // ---- Start and end ------------------------------------------------------------------
  // Whether a controller was running or started at start-up: only then is
  // its window waited for when the window is shown.
  bool ControllerExpected = false;
  // Waits (handling messages) until the shared settings know the
  // controller's window, at most timeout_ms, and only while a controller
  // is expected; true when its window is known.
  bool WaitForControllerWindow(int64_t timeout_ms);
  views::TTaggedButtons ToolbarButtons;
  // What the window gives its grids (type-in box, clipboard, printer, the
  // grids' events), made with the window.
  TGridWindowServices& GridServices() const { return *fGridServices; }
  bool page_has_changed = false;
  std::u16string last_caption;
  // The layouts with and without data (what shows, the pop-up menu); the
  // bars follow their menu items.
  void ShowDataState();
  void LayOut();

private:
  void MakePages();
  void InstallMessageHandlers();
  void HandleOwnCommand(int32_t number);
  void OpenCommand();
  void ExportDatabaseCommand();
  void PostToCurrentGrid(int32_t number);
  void ActOnControllerCode(int32_t code);
  // The program ends through the close path, so that unsaved results are
  // offered for saving first; false when the user kept the window open.
  bool EndThroughClosePath();
  void CloseOnceWorkHasStopped();
  void RefreshSettings(int32_t code);
  bool MatchedAsNowChosen(const views::TQMGvStringGrid& grid) const;
  void PageChanged();
  // Computes what the page turned to lacks, shows it, and tells what the
  // computing left out.
  void ShowPageTurnedTo();
  // What every turn of the page tells the window, before anything is
  // computed for it.
  void NotePageTurned();
  void SetUpMenus(const views::TQMGvStringGrid* grid);
  platform::TTabSheet& AddPage(const std::string& name, const std::u16string& caption);

  TDataModuleQuillmark& fDataModule;
  std::unique_ptr<keywords::T_WholeKeywordsHolder> fData;
  // The match each list of the results was last matched with.
  std::map<const void*, TMatchChoice> fMatchedWith;
  // Last, so that the jobs go before the controls and results they use.
  std::unique_ptr<TMainWindowJobs> fJobs;
  bool fDestroying = false;
  platform::TBusyNotice fPreviousBusyNotice;
  std::unique_ptr<TGridWindowServices> fGridServices;
};

}  // namespace qm::app
