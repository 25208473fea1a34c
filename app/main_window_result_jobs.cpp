// The key-words tool's jobs on results: opening them (a saved list, a
// database, a member of a batch zip), saving them, merging another list
// in, and computing plots, links, clusters and associates on demand.
#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "app/app_error.h"
#include "app/kept_choices.h"
#include "app/list_window_files.h"
#include "app/main_window_jobs.h"
#include "app/tool_pages.h"
#include "datamodel/progress.h"
#include "keywords/kw_database.h"
#include "keywords/kw_links.h"
#include "keywords/kw_plot_holder.h"
#include "keywords/kw_plot_list.h"
#include "keywords/link_cluster_list.h"
#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/rt/named_messages.h"
#include "platform/rt/process_memory.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "platform/rt/work_in_progress.h"
#include "platform/toolhub/toolhub.h"
#include "platform/window/screen.h"
#include "platform/rt/file_checks.h"
#include "views/message_routines.h"
#include "views/place_in_work_area.h"
#include "views/tool_file_dialogs.h"

namespace qm::app {

namespace fs = std::filesystem;
using platform::list_type;

namespace {

constexpr int32_t kReComputeAssociatesHelp = 2230;

// "first and second.qkw": the results' own name (their file's, or for
// results never saved the name suggested for them) and the file merged in.
std::u16string MergedResultsName(const std::string& own_name, const std::string& merged_in) {
  const std::u16string second = platform::Utf8ToUtf16(fs::path(merged_in).filename().string());
  const std::string first = fs::path(own_name).stem().string();
  if (first.empty()) return second;
  return platform::Utf8ToUtf16(first) + u" " + platform::ResourceText("_QMAnd") + u" " + second;
}

// Merged entries are appended: each list is put back in the order its
// heading marks.
void SortMergedLists(keywords::T_WholeKeywordsHolder& data) {
  const std::initializer_list<datamodel::TQMBaseDataClass*> lists = {
      data.KWs(), &data.KWLinks(), &data.ClusterList(), &data.KWPlots(), &data.KWDBList()};
  for (datamodel::TQMBaseDataClass* list : lists)
    if (list != nullptr && list->Count() > 1) list->DoASort(-1, 0, list->Count() - 1, false);
}

}  // namespace

// ---- Opening -----------------------------------------------------------------------

bool TKeyWordsToolJobs::OpenDialog() {
  OpenResultsDialog.Options = platform::TOpenOptions::FileMustExist;
  OpenResultsDialog.Title = platform::ResourceText("_QMChoose1KWListOrDatabase");
  const std::string last = platform::GetLastFileName(kToolNumber);
  // The tool's files first, then batch archives, texts and all files.
  views::PrepareFileDialog(OpenResultsDialog,
                           last.empty() ? platform::GetDefaultFolder(kToolNumber) : fs::path(last).parent_path().string(),
                           platform::GetToolExtension(kToolNumber),
                           static_cast<uint8_t>(platform::GetOpenAndSaveDialogOption()));
  OpenResultsDialog.FileName = last;
  if (!OpenResultsDialog.Execute()) return false;
  KeepLastOpenedFolder(kToolNumber, fs::path(OpenResultsDialog.FileName).parent_path().string());
  platform::TQMStored_File_rec& file = fWindow.StoredFile;
  file.filename = OpenResultsDialog.FileName;
  if (CheckStoredFileForTool(file, kTool)) return true;
  UpdateTitle(fWindow, file, kTool, "");
  return false;
}

void TKeyWordsToolJobs::PrepareOpenDialogs(list_type t) {
  app::PrepareOpenDialogs(t, fWindow.Data() != nullptr, fWindow.StoredFile, kTool, OpenResultsDialog, nullptr);
}

bool TKeyWordsToolJobs::OpenFileAndShow(list_type type) {
  platform::PrepareHeapForLargeJobs();
  platform::TQMStored_File_rec& file = fWindow.StoredFile;
  if (!platform::DriveAndFileExist(file.filename)) {
    platform::FailedToFind(platform::Utf8ToUtf16(file.filename));
    return false;
  }
  // Once the open has begun the results shown go (the save question came
  // before): whatever follows, they are never left in the window under
  // the name of the file being opened.
  fWindow.ClearWindow();
  fWindow.ClearData(false);
  file.type = type;
  bool opened = false;
  const bool batch_zip = type != list_type::KeyWordsDatabase && platform::IsAZipFile(file.filename);
  if (batch_zip) {
    // The zip is open once its lists are offered; the one the user picks
    // is read later, and until then the window holds no results and no
    // file (a save could only write one list over the whole batch).
    opened = OpenBatchZipToChoose();
  } else {
    std::unique_ptr<keywords::T_WholeKeywordsHolder> holder = NewHolder(type);
    opened = ReadResults(*holder);
    if (opened) {
      // The window takes the size it had when the results were saved, cut
      // and moved so that all of it, frame and menu bar too, is in the work
      // area (the file may come from a larger screen).
      if (holder->CheckHeight() >= 1 && holder->CheckWidth() >= 1) {
        const platform::TTextSize kept{holder->CheckWidth(), holder->CheckHeight()};
        PlaceAsKept(kept);
        // Opened as the window is first shown (named on the command line),
        // the desktop's frame is not known yet: once the window manager
        // has framed the window, it is placed again with that frame.
        if (!platform::Screen().WindowFrameKnown()) fPlaceOnceFramed = kept;
      }
      fWindow.SetData(std::move(holder));
      UpdateTitle(fWindow, file, kTool, file.filename);
    }
  }
  if (batch_zip || !opened) ClearData(true);
  KeyWordJobs.LastAction = kLastActionOpenFile;
  HideProgress();
  platform::Global_Busy_Dont_Show_Data = false;
  return opened;
}

void TKeyWordsToolJobs::PlaceAsKept(const platform::TTextSize& kept) {
  // Cut to the room first: a damaged file's size must not overflow.
  const platform::TRect room = fWindow.RoomOnScreen();
  const int32_t width = std::min(kept.cx, room.Width());
  const int32_t height = std::min(kept.cy, room.Height());
  const platform::TRect wanted{fWindow.Left(), fWindow.Top(), fWindow.Left() + width, fWindow.Top() + height};
  const platform::TRect place = views::PlaceInWorkArea(wanted, room, {1, 1});
  // The desktop placed the window when it opened; from here it stands
  // where it is put (and where the person moves it).
  fWindow.Position = platform::TPosition::poDesigned;
  fWindow.SetBounds(place.Left, place.Top, place.Width(), place.Height());
}

void TKeyWordsToolJobs::PlaceOnceFramed() {
  if (const std::optional<platform::TTextSize> kept = std::exchange(fPlaceOnceFramed, std::nullopt)) PlaceAsKept(*kept);
}

bool TKeyWordsToolJobs::ReadResults(keywords::T_WholeKeywordsHolder& holder) {
  platform::TQMStored_File_rec& file = fWindow.StoredFile;
  ShowProgressAtCentre();
  datamodel::GlobalProgress().ProgressLongMessage(
      platform::FormatResource("_QMLoadingX", {platform::Utf8ToUtf16(file.filename)}));
  const bool read = holder.ReadWholeFromFile(file.filename, kTool);
  const std::u16string notes = read ? holder.MainNotes().Text() : std::u16string();
  app::AfterOpening(fWindow, file, kTool, &fWindow.MemoNotes, &notes, read);
  return read;
}

// The batch's lists stay in the zip; the one the user picks in the batch
// form is opened then. A zip whose lists are offered is the last file.
bool TKeyWordsToolJobs::OpenBatchZipToChoose() {
  const std::string zip = fWindow.StoredFile.filename;
  if (platform::DoYouWantToOpenBatchFileToSeeIndividualLists(platform::Utf8ToUtf16(zip)) != platform::mrYes)
    return false;
  bool listed = false;
  try {
    listed = BatchChoose.OpenAZipAndChoose(zip);
  } catch (const EAppError& e) {
    platform::ShowErrorMessage(e.Message);
  }
  app::AfterOpening(fWindow, fWindow.StoredFile, kTool, nullptr, nullptr, listed);
  return listed;
}

// ---- Saving --------------------------------------------------------------------------

bool TKeyWordsToolJobs::SaveDialog() {
  if (fWindow.Data() == nullptr) return false;
  const bool chosen = AskSaveFileName(SaveResultsDialog, fWindow.StoredFile, kTool, fWindow.Data()->SuggestedFilename());
  if (chosen) fWindow.Caption = platform::Utf8ToUtf16(fWindow.StoredFile.filename);
  return chosen;
}

bool TKeyWordsToolJobs::SaveResults() {
  if (fWindow.Data() == nullptr) return false;
  platform::TQMStored_File_rec& file = fWindow.StoredFile;
  if (file.filename.empty() && !SaveDialog()) return false;
  const std::string name = file.filename;
  if (const std::u16string why_not = WhyNotSaveOver(fWindow.Data()->SavedNameFor(name)); !why_not.empty()) {
    AfterSaving(fWindow, file, kTool, false, why_not);
    return false;
  }
  const bool saved = SaveNotesAndData(fWindow, ToolWindowList().CurrentGrid(), fWindow.MemoNotes, file, kTool, name,
                                      *fWindow.Data());
  if (saved) fWindow.Data()->SetListsModified(false);
  AfterSaving(fWindow, file, kTool, saved);
  return saved;
}

// ---- Merging -----------------------------------------------------------------------------

void TKeyWordsToolJobs::MergeWith() {
  keywords::T_WholeKeywordsHolder* data = fWindow.Data();
  if (data == nullptr) return;
  platform::TQMStored_File_rec& file = fWindow.StoredFile;
  const platform::TQMStored_File_rec remembered = file;
  if (!OpenDialog()) {
    file = remembered;
    return;
  }
  const std::string chosen = file.filename;
  if (chosen == remembered.filename) {
    platform::CantMergeWithSameFile(platform::Utf8ToUtf16(chosen));
    file = remembered;
    return;
  }
  std::unique_ptr<keywords::T_WholeKeywordsHolder> other = NewHolder(file.type);
  std::u16string caption = fWindow.Caption;
  // A file that cannot be read is told of by its reading, once.
  const bool read = other->ReadWholeFromFile(chosen, kTool);
  if (read && data->MergeWith(*other, platform::Utf8ToUtf16(chosen))) {
    SortMergedLists(*data);
    caption = MergedResultsName(remembered.filename.empty() ? data->SuggestedFilename() : remembered.filename, chosen);
    fWindow.Caption = caption;
  } else if (read) {
    platform::FailedToRead(platform::Utf8ToUtf16(chosen));
  }
  // A holder going away hides every grid's data; the merged-in one goes
  // before the grids are shown again, or they stay blank.
  other.reset();
  platform::Global_Busy_Dont_Show_Data = false;
  data->SetSuggestedFilename(platform::Utf16ToUtf8(caption));
  // The merged results are new: saving them asks for a name.
  file.filename.clear();
  file.type = remembered.type;
  fWindow.RefreshWindow(true);
}

// ---- Plots, links, clusters and associates ------------------------------------------

void TKeyWordsToolJobs::Plot() {
  keywords::T_WholeKeywordsHolder* data = fWindow.Data();
  if (data == nullptr) return;
  ShowProgressAtCentre();
  if (keywords::ComputePlots(*data)) keywords::ComputeAllLinks(*data);
  fWindow.RefreshWindow(true);
  HideProgress();
  TellWhatTheLinksLeftOut(*data);
  if (data->KWPlots().sw_limit_reached) platform::LimitOfConcordanceEntriesReached(data->KWPlots().Count());
  const platform::QM_keywords_settings_type32& settings = data->KWs()->Settings;
  if (settings.PlotsComputed()) return;
  TellOnStatusBar(settings.SeveralTexts() ? kNoPlotOfSeveralTexts
                                          : u"No plot: the key words' source text could not be read.");
}

void TKeyWordsToolJobs::TellWhatTheLinksLeftOut(const keywords::T_WholeKeywordsHolder& data) {
  // A key word with more hits than the limit takes no part: its links stay
  // 0, and the user is told why on every road that finds links.
  if (data.KWLinks().links_limit_reached)
    platform::LimitOfKeywordLinksReached(data.KWs()->Settings.LinkHitsLimit());
}

void TKeyWordsToolJobs::ComputeLinksOrClusters(bool clusters) {
  keywords::T_WholeKeywordsHolder* data = fWindow.Data();
  if (data == nullptr) return;
  if (data->KWs() == nullptr || !data->KWs()->Settings.PlotsComputed()) {
    TellOnStatusBar(u"No links: plot the key words first (Compute > Plot).");
    return;
  }
  platform::ResetStopLevel();
  ShowProgressAtCentre();
  const bool computed = keywords::ComputeAllLinks(*data);
  HideProgress();
  if (!computed) return;
  ShowTheLinks(*data, clusters);
  // Told over the list shown, not over the last page and the per cents.
  if (data->KWLinks().Count() == 0) platform::NoKeyWordLinksFound();
  TellWhatTheLinksLeftOut(*data);
}

void TKeyWordsToolJobs::ShowTheLinks(keywords::T_WholeKeywordsHolder& data, bool clusters) {
  const views::TQMGvStringGrid* current = ToolWindowList().CurrentGrid();
  const bool links_shown = current == fWindow.GridForListType(static_cast<int32_t>(list_type::KeyWordLinks)) ||
                           current == fWindow.GridForListType(static_cast<int32_t>(list_type::KeyWordClusters));
  if (data.KWLinks().Count() > 0 && !links_shown) {
    // As if the user turned to it, so that the page shows its list; the
    // notes say what was found.
    const int32_t wanted = static_cast<int32_t>(clusters ? list_type::KeyWordClusters : list_type::KeyWordLinks);
    fWindow.TurnToPage(*fWindow.PageForListType(wanted));
    fWindow.MemoNotes.SetText(data.MainNotes().Text());
    return;
  }
  fWindow.RefreshWindow(true);
}

void TKeyWordsToolJobs::Associates() {
  keywords::T_WholeKeywordsHolder* data = fWindow.Data();
  if (data == nullptr) return;
  if (data->KWDBList().Count() == 0) {
    TellOnStatusBar(u"Associates come from a key-word database: open or make one first.");
    return;
  }
  if (!views::AskOKToDoX(platform::ResourceText("_QMReComputeAssociates"), kReComputeAssociatesHelp)) return;
  ShowProgressAtCentre();
  const int32_t texts = data->KWs() != nullptr ? data->KWs()->Stats().Count() : 0;
  data->KWDBList().ComputeAssociates(texts);
  HideProgress();
  fWindow.RefreshWindow(true);
}

bool TKeyWordsToolJobs::ComputeForNewPage() {
  keywords::T_WholeKeywordsHolder* data = fWindow.Data();
  if (data == nullptr || data->KWs() == nullptr) return false;
  const platform::TTabSheet* page = fWindow.GvOfficePager1.ActivePage();
  const bool plot_page = page == fWindow.PageForListType(static_cast<int32_t>(list_type::KeyWordsPlot)) ||
                         page == fWindow.PageForListType(static_cast<int32_t>(list_type::KeyWordLinks)) ||
                         page == fWindow.PageForListType(static_cast<int32_t>(list_type::KeyWordClusters));
  const platform::QM_keywords_settings_type32& settings = data->KWs()->Settings;
  if (!plot_page || (settings.PlotsComputed() && settings.LinksComputed())) return false;
  if (settings.SeveralTexts()) {
    views::ShowMultipleSourceTextsPlot();
    return false;
  }
  bool computed = false;
  if (!settings.PlotsComputed()) {
    ShowProgressAtCentre();
    computed = keywords::ComputePlots(*data);
  }
  bool links_computed = false;
  if (data->KWs()->Settings.PlotsComputed() && !data->KWs()->Settings.LinksComputed()) {
    ShowProgressAtCentre();
    links_computed = keywords::ComputeAllLinks(*data);
  }
  HideProgress();
  fNewPageLinksToTell = links_computed;
  return computed || links_computed;
}

void TKeyWordsToolJobs::TellWhatTheNewPageLeftOut() {
  if (!std::exchange(fNewPageLinksToTell, false)) return;
  if (const keywords::T_WholeKeywordsHolder* data = fWindow.Data()) TellWhatTheLinksLeftOut(*data);
}

}  // namespace qm::app
