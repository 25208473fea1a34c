// The main window's grid events: double clicks, the source-text request and
// the answers every grid is given.
#include "app/main_window_grid_events.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "app/concordance_hand_over.h"
#include "app/kept_choices.h"
#include "app/grid_lemma_match.h"
#include "app/grid_new_columns.h"
#include "app/grid_owner_answers.h"
#include "app/grid_pointer.h"
#include "app/grid_row_texts.h"
#include "app/grid_sort_choice.h"
#include "app/grid_views.h"
#include "app/list_grid_editing.h"
#include "app/main_window.h"
#include "app/main_window_unwired_commands.h"
#include "app/menu_tables.h"
#include "app/set_column_editing.h"
#include "app/source_text_plan.h"
#include "concordance/plotting_list.h"
#include "datamodel/progress.h"
#include "keywords/kw_links.h"
#include "keywords/kw_plot_list.h"
#include "keywords/kw_texts_reading.h"
#include "platform/rt/datetime.h"
#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/rt/messages.h"
#include "platform/rt/named_messages.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/rt/work_in_progress.h"
#include "platform/services/controller_link.h"
#include "platform/toolhub/toolhub.h"
#include "views/component_styles.h"
#include "views/source_text_render.h"
#include "views/source_text_view.h"
#include "views/status_bar_panels.h"

namespace qm::app {
namespace {

constexpr int32_t kWordColumn = 1;
// Edit > Joining: Join rows, Unjoin, Unjoin all.
constexpr int32_t kJoinRowsCommand = 19;
constexpr int32_t kUnjoinCommand = 20;
constexpr int32_t kUnjoinAllCommand = 47;

// List types (the values the window's pages bind).
constexpr int32_t kKeyWordsList = 1;
constexpr int32_t kDatabaseList = 2;
constexpr int32_t kPlotList = 11;
constexpr int32_t kAssociatesList = 15;
constexpr int32_t kFileNamesList = 17;
constexpr int32_t kLinksList = 18;

constexpr int32_t kChooseTextsCode = 1240;
constexpr int32_t kPlotPositionsInStatusBar = 50;
// Pixels an automatic row height adds to the height of its text.
constexpr int32_t kAutoRowPadding = 4;
// The menu items of the three key-press modes, in mode order.
constexpr int32_t kEditDataModeItem = 178;

std::u16string Percent(int32_t percent) { return platform::Utf8ToUtf16(std::to_string(percent) + "%"); }

// The database row's word gets its associates on the associates page.
void ShowAssociatesOf(REzuzOdeZadaz& window, const std::u16string& word) {
  keywords::TKWDBList& database = window.Data()->KWDBList();
  const int32_t entry = database.Find_WordStr(word, false);
  if (entry < 0) return;
  database.CopyAssociates(entry);
  if (platform::TTabSheet* page = window.PageForListType(kAssociatesList)) {
    page->Caption = platform::FormatResource("_QMAssociatedOfS", {word});
    page->TabVisible = true;
    window.GvOfficePager1.SetActivePage(page);
  }
  window.RefreshWindow(false);
}

// A number cell shown as a text instead.
void ShowAsText(views::TGridCellRec& rec, std::u16string text) {
  rec.data_kind = datamodel::TDataKind::Text;
  rec.text = std::move(text);
  rec.value = 0;
}

// What the window changes in a data cell's record before it is shown: a
// key word's number of texts is "??" when the list does not know its
// texts; the plot's overall row (row 0 while the list has it) shows no
// dispersion or keyness, which belong to a key word.
void TweakCell(views::TQMGvStringGrid& grid, int32_t column, int32_t row, views::grid_alternatives kind,
               views::TGridCellRec& rec) {
  if (!rec.in_data || rec.fixed_cell) return;
  if (kind == kKindKeyWords && column == keywords::TKeyWordEntry::kTextsColumn) {
    const auto* kws = dynamic_cast<const keywords::TKeyWordList*>(grid.CurrentQMList);
    if (kws != nullptr && !kws->n_texts_identified) ShowAsText(rec, u"??");
  } else if (kind == kKindPlot && row == 0 &&
             (column == keywords::TKWPlotList::kDispersionColumn || column == keywords::TKWPlotList::kKeynessColumn)) {
    const auto* plots = dynamic_cast<const keywords::TKWPlotList*>(grid.CurrentQMList);
    if (plots != nullptr && plots->overall_row_wanted) ShowAsText(rec, {});
  }
}

// The hit positions of a plot row, each with its share of the text, in the
// lemma-forms window.
void ShowPlotPositions(REzuzOdeZadaz& window, TGridDialogs& dialogs, views::TQMGvStringGrid& grid,
                       int32_t data_row) {
  auto* plots = dynamic_cast<keywords::TKWPlotList*>(grid.CurrentQMList);
  const keywords::TKWPlotEntry* row = plots != nullptr ? plots->PlotEntryOfRow(data_row - 1) : nullptr;
  if (row == nullptr || row->plot_positions == nullptr) return;
  const int32_t words = std::max(1, row->data.words_in_file);
  std::vector<std::u16string> lines;
  for (int32_t i = 0; i < row->plot_positions->Count(); ++i) {
    const int32_t position = row->plot_positions->GetPlotData(i).position;
    char share[32];
    std::snprintf(share, sizeof share, "%3.2f%%", position * 100.0 / words);
    lines.push_back(platform::Utf8ToUtf16(std::to_string(position) + "\t" + share));
  }
  const int32_t ppi = window.PixelsPerInch();
  ShowLemmaForms(dialogs, platform::FormatResource("_QMPlotDetails", {WordOfDataRow(grid, data_row)}),
                 MakeTwoColumnHeaders(platform::ResourceText("_QMPlotPositions"), u"%", 2 * ppi, ppi), lines,
                 SortLemmaListShowing);
}

// The key words a link row is linked with that still have a plot row,
// each with its link strength, in the lemma-forms window.
void ShowLinkDetails(REzuzOdeZadaz& window, TGridDialogs& dialogs, views::TQMGvStringGrid& grid, int32_t data_row) {
  auto* links = dynamic_cast<keywords::TKWLinkList*>(grid.CurrentQMList);
  if (links == nullptr) return;
  const keywords::TKWLink_entry_rec row = links->LinkData(data_row - 1);
  if (row.integer_links.empty()) return;
  std::vector<std::u16string> lines;
  for (size_t i = 0; i < row.integer_links.size(); ++i) {
    if (links->Plots().RowOfPartner(row.integer_links[i]) < 0) continue;
    const int32_t strength = i < row.integer_strengths.size() ? row.integer_strengths[i] : 0;
    lines.push_back(links->PartnerWord(row.integer_links[i]) + u"\t" +
                    platform::Utf8ToUtf16(std::to_string(strength)));
  }
  const int32_t ppi = window.PixelsPerInch();
  ShowLemmaForms(dialogs, platform::FormatResource("_QMLinkDetails", {WordOfDataRow(grid, data_row)}),
                 MakeTwoColumnHeaders(platform::ResourceText("_QMLinks"),
                                      platform::FormatResource("_QMXFrequency", {platform::ResourceText("_QMCollocate")}),
                                      2 * ppi, ppi),
                 lines, SortLemmaListShowing);
}

// The selected key words looked up in the chosen texts or, when none are
// chosen, in the texts the key words came from (the user agreeing to use
// those); otherwise the controller is asked to let the user choose texts,
// and the user is told when it cannot be.
void FindFiles(REzuzOdeZadaz& window, TGridDialogs& dialogs, views::TQMGvStringGrid& grid) {
  keywords::TKeyWordList* kws = window.Data()->KWs();
  if (kws == nullptr || kws->Stats().Count() == 0) return;
  const datamodel::TQMStatsList& stats = kws->Stats();
  std::vector<std::string> files = window.Jobs().ChosenTextFiles();
  if (files.empty()) {
    if (platform::NoTextsChosenSoUseThese(window.ResultsName(), stats.Count()) != platform::mrYes) {
      if (!platform::PostRequestToController(kChooseTextsCode))
        window.GvOfficeStatusBar1.SetPanelText(kProgressPanel,
                                               u"Texts are chosen in the suite's controller, which is not running.");
      return;
    }
    for (int32_t i = 0; i < stats.Count(); ++i) files.push_back(platform::Utf16ToUtf8(stats.FullFileName(i)));
  }
  ShowWordsInFiles(dialogs, SelectedWords(grid), files, keywords::TextSettingsOfTheTexts(*kws));
}

void PrepareSourceTextLooks(views::TSourceTextRichEdit& text) {
  const views::TSharedSourceTextLooks looks = views::SharedSourceTextLooks();
  text.SetMarkupEtc(looks.markup_span, looks.markup_on, looks.markup_off);
  text.SetColoursEtc(true, looks.plain);
  text.SetColoursEtc(false, looks.key_words);
}

// Loads the results' first text into the source-text page with the words
// highlighted; a text that cannot be read is said. False when none shows.
bool LoadSourceText(REzuzOdeZadaz& window, const keywords::TKeyWordList& kws, const std::vector<std::u16string>& words) {
  views::TSourceTextRichEdit text;
  PrepareSourceTextLooks(text);
  const std::string file = platform::Utf16ToUtf8(kws.Stats().FullFileName(0));
  TSourceTextPage& page = window.GridServices().SourceText();
  const views::TSourceTextRichEdit::TProgress progress = page.StartLoading(text);
  const bool loaded = text.LoadedASourceText(file, keywords::TextSettingsOfTheTexts(kws), progress);
  // A load the user stops keeps the key words found so far.
  if (loaded && !page.LoadingStopped()) text.HighlightKWs(words, progress);
  page.EndLoading();
  if (!loaded) {
    platform::FailedToRead(platform::Utf8ToUtf16(file));
    return false;
  }
  // On the page, the status bar says how many were found; a text loaded
  // behind another page leaves that page's count of entries there. The
  // page fills as work of its own, stopped on its own.
  page.Show(std::move(text), SourceTextSettingOf(kws.Settings));
  return true;
}

// The source-text page for the selected words: with one text, that text
// with the words highlighted; with several, the texts listed with the
// words' frequencies. False when no text is shown on the page.
bool ShowSourceTextOf(REzuzOdeZadaz& window, TGridDialogs& dialogs, const std::vector<std::u16string>& words) {
  keywords::TKeyWordList* kws = window.Data() != nullptr ? window.Data()->KWs() : nullptr;
  if (kws == nullptr || kws->Stats().Count() == 0) return false;
  const datamodel::TQMStatsList& stats = kws->Stats();
  TSourceTextRequest request;
  request.from_grid = true;
  request.multiple_texts = stats.Count() > 1;
  request.selected = words;
  const TSourceTextPlan plan = PlanSourceText(request);
  if (plan.list_texts) {
    std::vector<std::string> files;
    for (int32_t i = 0; i < stats.Count(); ++i) files.push_back(platform::Utf16ToUtf8(stats.FullFileName(i)));
    ShowWordsInFiles(dialogs, plan.highlight, files, keywords::TextSettingsOfTheTexts(*kws));
    return false;
  }
  return plan.load_text && LoadSourceText(window, *kws, plan.highlight);
}

}  // namespace

bool ShowSourceTextOfResults(REzuzOdeZadaz& window) {
  keywords::TKeyWordList* kws = window.Data() != nullptr ? window.Data()->KWs() : nullptr;
  if (kws == nullptr || kws->Stats().Count() == 0) return false;
  TSourceTextRequest request;
  request.multiple_texts = kws->Settings.SeveralTexts() || kws->Stats().Count() > 1;
  request.tokens = kws->Settings.TextTokens();
  // A character takes a byte at least: the file's size bounds them.
  std::error_code unknown;
  const auto bytes = std::filesystem::file_size(platform::Utf16ToUtf8(kws->Stats().FullFileName(0)), unknown);
  request.characters = unknown ? 0 : static_cast<int64_t>(bytes);
  for (int32_t r = 0; r < kws->Count(); ++r) request.key_words.push_back(kws->WordOfRow(r));
  const TSourceTextPlan plan = PlanSourceText(request);
  // A text moved away since the list was made is simply not shown.
  if (plan.load_text && !platform::DriveAndFileExist(platform::Utf16ToUtf8(kws->Stats().FullFileName(0)))) return false;
  if (!plan.load_text) {
    window.GridServices().SourceText().ShowMessage(plan.message, SourceTextSettingOf(kws->Settings));
    return false;
  }
  return LoadSourceText(window, *kws, plan.highlight);
}

TGridDoubleClick DoubleClickFor(int32_t list_type, int32_t original_column, int32_t data_row) {
  if (data_row < 1) return TGridDoubleClick::Nothing;
  switch (list_type) {
    case kKeyWordsList:
      return original_column == 10 ? TGridDoubleClick::EditSetColumn : TGridDoubleClick::Nothing;
    case kDatabaseList:
      if (original_column == 1 || original_column == 6) return TGridDoubleClick::ShowAssociates;
      return original_column == 7 ? TGridDoubleClick::EditSetColumn : TGridDoubleClick::Nothing;
    case kPlotList:
      return original_column == 6 ? TGridDoubleClick::PlotPositions : TGridDoubleClick::Nothing;
    case kAssociatesList:
      return original_column == 5 ? TGridDoubleClick::EditSetColumn : TGridDoubleClick::Nothing;
    case kFileNamesList: return TGridDoubleClick::OpenSourceFile;
    case kLinksList: return original_column == 4 ? TGridDoubleClick::LinkDetails : TGridDoubleClick::Nothing;
    default: return TGridDoubleClick::Nothing;
  }
}

std::u16string WordOfDataRow(views::TQMGvStringGrid& grid, int32_t data_row) {
  const views::TGridCellRec rec = grid.GetADrawgridDataRec(kWordColumn, data_row, true);
  return rec.prefix + rec.text + rec.suffix;
}

std::vector<std::u16string> SelectedWords(views::TQMGvStringGrid& grid) {
  std::vector<std::u16string> words;
  if (grid.CurrentQMList == nullptr) return words;
  const platform::TGridRect sel = grid.Selection();
  // The rows of the list's entries: a plot's come after its overall row.
  const int32_t first_entry = grid.RowOfEntry(0);
  for (int32_t r = std::max(sel.Top, first_entry); r <= sel.Bottom && r - first_entry < grid.CurrentQMList->Count(); ++r)
    words.push_back(WordOfDataRow(grid, grid.GridRowToDataRow(r)));
  return words;
}

// The selected rows' words handed to the concordance tool, with the texts
// of the key-word list to search; with no controller to pass the request
// on, the user is told so.
void HandOverToConcordance(REzuzOdeZadaz& window, views::TQMGvStringGrid& grid) {
  auto* list = dynamic_cast<datamodel::TQMBaseList*>(grid.CurrentQMList);
  if (list == nullptr) return;
  TConcordanceSelection selection{list, grid.KindOfDisplay(), {}};
  const platform::TGridRect sel = grid.Selection();
  for (int32_t r = sel.Top; r <= sel.Bottom; ++r) selection.selected_rows.push_back(grid.GridRowToDataRow(r));
  keywords::TKeyWordList* keywords = window.Data()->KWs();
  TConcordanceHandOver hand_over;
  if (!hand_over.CComputeConcordance(selection, keywords != nullptr ? &keywords->Stats() : nullptr,
                                     window.Data()->TextSettings()))
    window.GvOfficeStatusBar1.SetPanelText(
        kProgressPanel, u"The concordance tool cannot be asked for a concordance here: no controller program runs.");
}

TGridDoubleClick AnswerDoubleClick(views::TQMGvStringGrid& grid, int32_t col, int32_t row,
                                   const TGridEventJobs& jobs) {
  datamodel::TQMBaseDataClass* list = grid.CurrentQMList;
  if (list == nullptr) return TGridDoubleClick::Nothing;
  const int32_t data_row = grid.GridRowToDataRow(row);
  if (data_row > list->Count()) return TGridDoubleClick::Nothing;  // the overall rows open nothing
  const TGridDoubleClick asked =
      DoubleClickFor(static_cast<int32_t>(grid.CurrentListType()), list->Original_Column(col), data_row);
  switch (asked) {
    case TGridDoubleClick::EditSetColumn:
      if (jobs.EditSetColumn) jobs.EditSetColumn(grid);
      break;
    case TGridDoubleClick::ShowAssociates:
      if (jobs.ShowAssociates) jobs.ShowAssociates(WordOfDataRow(grid, data_row));
      break;
    case TGridDoubleClick::PlotPositions:
      if (jobs.ShowPlotPositions) jobs.ShowPlotPositions(grid, data_row);
      break;
    case TGridDoubleClick::OpenSourceFile:
      if (jobs.OpenSourceFile) jobs.OpenSourceFile(grid.GetADrawgridDataRec(kWordColumn, data_row, true).text);
      break;
    case TGridDoubleClick::LinkDetails:
      if (jobs.ShowLinkDetails) jobs.ShowLinkDetails(grid, data_row);
      break;
    case TGridDoubleClick::Nothing: break;
  }
  return asked;
}

bool AnswerSourceTexts(REzuzOdeZadaz& window, views::TQMGvStringGrid& grid, const TGridEventJobs& jobs) {
  if (!jobs.ShowSourceText || grid.CurrentQMList == nullptr) return false;
  const bool shown = jobs.ShowSourceText(SelectedWords(grid));
  // As if the user turned to it, so that the window's idea of the page
  // shown (its tab, menus and status bar) follows.
  if (shown) window.TurnToPage(window.GvOfficePageSourceText);
  return shown;
}

void SSort(REzuzOdeZadaz& window, views::TQMGvStringGrid& grid, int32_t column, bool is_set_column) {
  if (column == 0 || window.Data() == nullptr || grid.CurrentQMList == nullptr) return;
  BeforeHeadingSort(*grid.CurrentQMList);
  bool ascending = true;
  SortGridByColumn(grid, column, is_set_column, ascending);
  datamodel::GlobalProgress().Hide();
}

void CheckEscapeForStop() {
  // With nothing running there is nothing to stop, and no question.
  if (!platform::WorkInProgress()) return;
  if (AskQuestion("_QMEscapeStop", u"Stop what is running?", platform::TMessageButtons::YesNo, platform::mrNo) !=
      platform::mrYes)
    return;
  if (platform::panic_mode > 0 ||
      AskQuestion("_QMLetItFinish", u"Let it finish the current text first?", platform::TMessageButtons::YesNo,
                  platform::mrYes) == platform::mrNo)
    platform::panic_mode = views::kMostUserStopLevel;
}

void SetGridEvents(TGridWindowServices& services, views::TQMGvStringGrid& grid) {
  REzuzOdeZadaz& window = services.Window();
  TGridDialogs& dialogs = services.Dialogs();
  // The answers act only while results are shown in the grid.
  const auto has_list = [&window](const views::TQMGvStringGrid& g) {
    return window.Data() != nullptr && g.CurrentQMList != nullptr;
  };
  const auto refreshed = [&window, has_list](std::function<void(views::TQMGvStringGrid&)> act) {
    return [&window, has_list, act](views::TQMGvStringGrid& g) {
      if (!has_list(g)) return;
      act(g);
      window.RefreshWindow(false);
      // A zap, an undo or a reduction changes how many entries there are:
      // the status bar tells the count the grid now shows.
      g.ReportCurrentCell();
    };
  };
  const auto progress = [&window](int32_t, int32_t percent) {
    window.GvOfficeStatusBar1.SetPanelText(kProgressPanel, Percent(percent));
  };

  grid.On_StatusbarMessage = [&window](views::TQMGvStringGrid&, int32_t row, int32_t total_rows,
                                       const std::u16string& info, int32_t kind) {
    ShowStatusbarMessage(window.GvOfficeStatusBar1, row, kind, info, total_rows);
  };
  SetGridPointerEvents(window, grid);
  grid.On_GetSaveAsCharacters = [](views::TQMGvStringGrid&) { return SaveAsCharacters(); };
  grid.On_SetSaveAsCharacters = [](views::TQMGvStringGrid&, int32_t n) {
    platform::SetConcSaveRecCharactersForTextOnly(n);
  };
  grid.On_GetInitialSaveASFolder = [](views::TQMGvStringGrid&, const std::u16string& given) {
    return InitialSaveAsFolder(given);
  };
  // The status bar's text of a plot cell: the text's size and the row's
  // first positions, of the row the cell is on (the grid reports a cell
  // before it moves its selection there).
  grid.On_GetPlotDataAsString = [](views::TQMGvStringGrid& g, const views::TGridCellRec& rec) {
    auto* plots = dynamic_cast<concordance::TQMPlottingList*>(g.CurrentQMList);
    const datamodel::TGeneralPlotDataList* row =
        plots != nullptr ? plots->GeneralPlotListOfRow(rec.cell_row - 1) : nullptr;
    return row != nullptr ? PlotDataAsString(*row, kPlotPositionsInStatusBar) : std::u16string();
  };
  grid.On_DataTweak = [](views::TQMGvStringGrid& g, int32_t column, int32_t row, views::grid_alternatives kind,
                         bool, views::TGridCellRec& rec) { TweakCell(g, column, row, kind, rec); };
  grid.On_GetFilename = [&window](views::TQMGvStringGrid&) {
    return platform::Utf8ToUtf16(window.StoredFile.filename);
  };

  // Sorting and typing.
  grid.On_Sort = [&window](views::TQMGvStringGrid& g, int32_t column, bool is_set_column, platform::TtriBool&) {
    SSort(window, g, column, is_set_column);
  };
  grid.On_TypedKeyPreFiltered = [](views::TQMGvStringGrid&, uint16_t) { return false; };
  grid.On_IsToolbarShowing = [&services](views::TQMGvStringGrid&) { return services.ToolbarShowing(); };
  grid.On_ShowOrHideToolbar = [&services](views::TQMGvStringGrid&, bool showing) {
    services.ShowOrHideToolbar(showing);
  };
  grid.On_KeyPressModeChanged = [&window](views::TQMGvStringGrid&, views::TKeyPressMode mode) {
    for (int32_t item = kTypeInModeItem; item <= kEditDataModeItem; ++item) {
      platform::SetMenuItemChecked(item, item - kTypeInModeItem == static_cast<int32_t>(mode));
      KeepMenuCheck(item);
    }
    views::ShowKeyPressModeOnStatusBar(window.GvOfficeStatusBar1, static_cast<uint8_t>(mode),
                                       ToolWindowList().fHasData);
  };
  grid.On_TryStartingNewEdit = [has_list](views::TQMGvStringGrid& g, int32_t column, int32_t row) {
    return has_list(g) && CanEditCell(g, column, row);
  };
  grid.On_EscapePressed = [](views::TQMGvStringGrid&) { CheckEscapeForStop(); };

  // Marking, joining, deleting and restoring.
  grid.On_MarkOrUnmark = [has_list](views::TQMGvStringGrid& g, int32_t, bool marking) {
    if (has_list(g)) MarkOrUnmark(g, marking);
  };
  grid.On_JoinOrUnjoin = [&window, has_list](views::TQMGvStringGrid& g, int32_t row, bool joining, bool all) {
    if (!has_list(g) || JoinOrUnjoin(g, row, joining, all)) return;
    if (!LemmatisableListTypes(static_cast<int32_t>(g.CurrentQMList->ListType())))
      return TellCommandNotAvailable(window, joining ? kJoinRowsCommand : all ? kUnjoinAllCommand : kUnjoinCommand);
    SayOnStatusBarAndInMessage(window, joining ? kNothingJoined : all ? kNothingUnjoinedInList : kNothingUnjoined);
  };
  // Rows dragged onto the lemma column of another row are joined to it.
  grid.On_DragOver = [](views::TQMGvStringGrid& g, const platform::TControl* source, int32_t x, int32_t y) {
    return CanDropOnLemmaColumn(g, source, x, y);
  };
  grid.On_DragDrop = [](views::TQMGvStringGrid& g, const platform::TControl*, int32_t x, int32_t y) {
    if (g.On_JoinOrUnjoin) g.On_JoinOrUnjoin(g, g.MouseToCell(x, y).Y, true, false);
  };
  grid.On_DeleteOrRestoreRow = [has_list](views::TQMGvStringGrid& g, bool deleting) {
    if (!has_list(g)) return;
    // The grid moves down a row itself after this event (key or command):
    // the shared routine's own move would skip a row.
    const int32_t row = g.Row();
    DeleteOrRestoreRow(g, deleting);
    g.SetRow(row);
  };
  grid.On_DeleteOrRestoreToEnd = [has_list, progress](views::TQMGvStringGrid& g, int32_t row, bool deleting) {
    if (has_list(g)) DeleteOrRestoreToEnd(g, std::max(0, row), deleting, progress);
  };
  grid.On_ReverseDelete = [has_list, progress](views::TQMGvStringGrid& g) {
    if (has_list(g)) ReverseDelete(g, progress);
  };
  grid.On_DeleteIf = [has_list, &dialogs](views::TQMGvStringGrid& g) {
    if (has_list(g)) DeleteIfMatching(g, dialogs.delete_if);
  };
  grid.On_FindNextDeleted = [](views::TQMGvStringGrid&, int32_t found) {
    if (found < 0) platform::ShowMessageBox({}, u"No more " + platform::ResourceText("_QMDeletedEntries") + u" found.");
  };
  // With nothing to take back (a column added is no edit of the entries)
  // Undo and Redo say so rather than do nothing.
  grid.On_Undo = [&window, has_list, undo = refreshed([](views::TQMGvStringGrid& g) { g.CurrentQMList->Undo(); })](
                     views::TQMGvStringGrid& g) {
    if (has_list(g) && !g.CurrentQMList->CanUnDo()) return SayOnStatusBarAndInMessage(window, kNothingToUndo);
    undo(g);
  };
  grid.On_Redo = [&window, has_list, redo = refreshed([](views::TQMGvStringGrid& g) { g.CurrentQMList->Redo(); })](
                     views::TQMGvStringGrid& g) {
    if (has_list(g) && !g.CurrentQMList->CanReDo()) return SayOnStatusBarAndInMessage(window, kNothingToRedo);
    redo(g);
  };
  grid.On_Zap = [&window, has_list, refresh = refreshed([](views::TQMGvStringGrid&) {})](views::TQMGvStringGrid& g) {
    if (!has_list(g)) return;
    if (!g.CurrentQMList->Zap(true)) return SayOnStatusBarAndInMessage(window, kNothingToZap);
    refresh(g);
  };
  grid.On_RandomReduce = refreshed([](views::TQMGvStringGrid& g) {
    if (const std::optional<int32_t> wanted = AskRandomReduction(g.CurrentQMList->Count()))
      g.CurrentQMList->RandomReduceTo(*wanted);
  });

  // Lemma and match lists.
  grid.On_Lemmas = [has_list](views::TQMGvStringGrid& g) {
    if (has_list(g)) ApplyLemmaList(g);
  };
  grid.On_Match = refreshed([&window](views::TQMGvStringGrid& g) {
    if (ApplyMatchList(g, [&window](const std::u16string& line) { window.AddLaterNote(line); }))
      window.NoteListMatched(g);
  });

  grid.On_SaveLemmasAsLemmaFile = [has_list](views::TQMGvStringGrid& g) {
    if (has_list(g)) SaveLemmasAsLemmaFile(g);
  };

  // The set column.
  grid.On_ClearSetColumn = [&window](views::TQMGvStringGrid&) { window.GridServices().ClearSetColumnOfCurrentGrid(); };
  grid.On_EditSetColumn = [has_list, &dialogs](views::TQMGvStringGrid& g) {
    if (has_list(g)) EditSetColumn(g, dialogs.set_column_edit);
  };
  grid.On_CategoryChanged = [has_list](views::TQMGvStringGrid& g, int32_t row, int32_t, uint16_t& key) {
    if (!has_list(g)) return;
    CategoryChanged(g, row, static_cast<char16_t>(key));
    g.InvalidateGrid();
  };

  // Columns.
  grid.On_NewColumnToTry = [has_list](views::TQMGvStringGrid& g, views::TNewColumnType type,
                                      const std::u16string& formula) {
    return has_list(g) && NewColumnToTry(g, type, formula);
  };
  grid.On_NewColumnCreating = [&window, has_list](views::TQMGvStringGrid& g, views::TNewColumnType type,
                                                  views::TDeleteOrKeep keeping, int32_t column) {
    if (!has_list(g)) return;
    NewColumnCreating(g.CurrentQMList, type, keeping, column, window.PixelsPerInch(),
                      [&window](const std::u16string& caption) {
                        window.AddLaterNote(platform::FormatResource("_QMFunctionXComputed", {caption}) +
                                            u" - " + platform::DateTimeToString(platform::Now()));
                      });
    window.RefreshWindow(true);
  };
  grid.On_GridHeadersChanged = [&grid, has_list](views::TColumnsDialogGrid&,
                                                  const datamodel::TGrid_header_array& headings) {
    if (has_list(grid)) GridHeadersChanged(grid, headings);
  };
  grid.On_OKtoSaveCustomisedHeadings = [&grid, has_list](views::TColumnsDialogGrid&) {
    return has_list(grid) && SaveCustomisedHeadings(grid);
  };
  grid.On_ComputeColumnTotals = [&window, has_list](views::TQMGvStringGrid& g) {
    const bool showing = has_list(g) && ComputeColumnTotals(g);
    // The menu's mark says whether the list's totals show, whatever the
    // question was answered.
    platform::SetMenuItemChecked(kColumnTotalsCommand, showing);
    window.DataModule().SetAnyMenuItemsChecked();
    return showing;
  };
  grid.On_AutosizeAllColumns = [](views::TQMGvStringGrid&) { AutosizeNotAvailable(); };
  // Rows sized by hand go back to the height of their text.
  grid.On_AutoHeight = [](views::TQMGvStringGrid& g) { g.AutoSizeRows(false, kAutoRowPadding); };

  // Searches.
  grid.On_Search = [has_list, &dialogs](views::TQMGvStringGrid& g, int32_t, int32_t) {
    if (has_list(g)) OpenSearchReplaceOverGrid(g, dialogs, false);
  };
  grid.On_SearchAndReplace = [has_list, &dialogs](views::TQMGvStringGrid& g) {
    if (has_list(g)) OpenSearchReplaceOverGrid(g, dialogs, true);
  };
  // The window speaks the current cell itself.
  grid.On_SpeakACell = [&window, has_list](views::TQMGvStringGrid& g) {
    if (has_list(g)) window.SpeakACell(g);
  };
  grid.On_SearchAndReplaceFilenames = [&window, has_list, &dialogs](views::TQMGvStringGrid& g) {
    if (has_list(g)) SearchAndReplaceFilenames(g, dialogs, *window.Data(), window.StoredFile.filename);
  };

  // Views opened from the grid.
  grid.On_ComputeWordCloud = [&window, has_list, &dialogs](views::TQMGvStringGrid& g) {
    if (!has_list(g)) return;
    // A window that shows no file yet is captioned with the tool's name,
    // which the list type's name already says.
    const bool named = window.Caption != platform::Tool_Name(platform::current_tool_var);
    const std::string file = ShowWordCloud(g, dialogs, named ? window.Caption : u"", PrintOutputFolder());
    if (!file.empty())
      window.GvOfficeStatusBar1.SetPanelText(kProgressPanel, u"Word cloud: " + platform::Utf8ToUtf16(file));
  };
  grid.On_ChangeLanguageNow = [&window, has_list, &dialogs](views::TQMGvStringGrid& g) {
    if (!has_list(g) || !ChangeGridLanguage(g, dialogs, window.GridServices().CommonCommandState().ControllerAcknowledged))
      return;
    platform::textsett_rec32 text_settings;
    platform::GetTextSettings(text_settings);
    window.Data()->SetTextSettings_Language(text_settings.LanguageBlock());
    window.MemoNotes.Lines.Add(platform::FormatResource("_QMLanguageChangedTo", {text_settings.LanguageName()}) +
                             u" " + platform::DateTimeToString(platform::Now()));
    window.MemoNotes.Modified = true;
    g.SetLanguage(text_settings.LanguageBlock());
    g.InvalidateGrid();
  };
  grid.On_SummaryStats = [has_list, &dialogs](views::TQMGvStringGrid& g) {
    if (has_list(g) && g.CurrentListType() == platform::list_type::KeyWords) ShowSummaryStats(g, dialogs);
  };
  grid.On_ColourCategorise = [has_list, &dialogs](views::TQMGvStringGrid& g) {
    if (has_list(g)) ShowColourCategories(g, dialogs);
  };
  TGridEventJobs jobs;
  jobs.EditSetColumn = [&dialogs](views::TQMGvStringGrid& g) { EditSetColumn(g, dialogs.set_column_edit); };
  jobs.ShowAssociates = [&window](const std::u16string& word) { ShowAssociatesOf(window, word); };
  jobs.OpenSourceFile = [](const std::u16string& file) { OpenSourceFile(file); };
  jobs.ShowPlotPositions = [&window, &dialogs](views::TQMGvStringGrid& g, int32_t data_row) {
    ShowPlotPositions(window, dialogs, g, data_row);
  };
  jobs.ShowLinkDetails = [&window, &dialogs](views::TQMGvStringGrid& g, int32_t data_row) {
    ShowLinkDetails(window, dialogs, g, data_row);
  };
  jobs.ShowSourceText = [&window, &dialogs](const std::vector<std::u16string>& words) {
    return ShowSourceTextOf(window, dialogs, words);
  };
  grid.OnDblClick = [&grid, has_list, jobs] {
    if (has_list(grid)) AnswerDoubleClick(grid, grid.Col(), grid.Row(), jobs);
    datamodel::GlobalProgress().Hide();
  };
  grid.On_FindFiles = [&window, has_list, &dialogs](views::TQMGvStringGrid& g, const platform::TGridRect&) {
    if (has_list(g)) FindFiles(window, dialogs, g);
  };
  grid.On_SourceTexts = [&window, has_list, jobs](views::TQMGvStringGrid& g, const platform::TGridRect&) {
    if (has_list(g)) AnswerSourceTexts(window, g, jobs);
  };
  grid.On_ComputeConcordance = [&window, has_list](views::TQMGvStringGrid& g) {
    if (has_list(g)) HandOverToConcordance(window, g);
  };
  // Last: it answers whatever the window has no job for.
  SetUnwiredCommandEvents(window, grid);
}

}  // namespace qm::app
