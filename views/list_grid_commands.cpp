// The list grid's commands: every command number the main window does not
// handle itself arrives here as QM_GRID_COMMAND. The grid carries out what
// concerns only its view and outputs, and hands the rest to its owner as
// an On_ event. Sorting by a heading click and the search for the next
// deleted entry live here too.
#include <algorithm>
#include <memory>
#include <utility>

#include "platform/rt/globals.h"
#include "platform/rt/work_in_progress.h"
#include "platform/window/application.h"
#include "platform/window/form.h"
#include "platform/services/message_numbers.h"
#include "views/list_grid.h"
#include "views/message_routines.h"

namespace qm::views {

namespace {

// Commands that only tell the owner.
constexpr TGridNotifyCommand kNotifyCommands[] = {
    {0, &TQMGridOwnerEvents::On_GetStarted},
    {7, &TQMGridOwnerEvents::On_Match},
    {11, &TQMGridOwnerEvents::On_Zap},
    {21, &TQMGridOwnerEvents::On_RandomReduce},
    {25, &TQMGridOwnerEvents::On_Lemmas},
    {32, &TQMGridOwnerEvents::On_AutoHeight},
    {34, &TQMGridOwnerEvents::On_Collocates},
    {35, &TQMGridOwnerEvents::On_Collocates},
    {36, &TQMGridOwnerEvents::On_Statistics},
    {37, &TQMGridOwnerEvents::On_SummaryStats},
    {38, &TQMGridOwnerEvents::On_ShowFilenames},
    {39, &TQMGridOwnerEvents::On_Plot},
    {41, &TQMGridOwnerEvents::On_ComputeLinks},
    {42, &TQMGridOwnerEvents::On_Clusters},
    {43, &TQMGridOwnerEvents::On_Clumps},
    {44, &TQMGridOwnerEvents::On_Patterns},
    {45, &TQMGridOwnerEvents::On_Associates},
    {48, &TQMGridOwnerEvents::On_JoinClusters},
    {50, &TQMGridOwnerEvents::On_ComputeConcordance},
    {53, &TQMGridOwnerEvents::On_ComputeRelationships},
    {54, &TQMGridOwnerEvents::On_ClearSetColumn},
    {58, &TQMGridOwnerEvents::On_ComputeTimeline},
    {70, &TQMGridOwnerEvents::On_LoadAKeyWordList},
    {78, &TQMGridOwnerEvents::On_MergeWith},
    {85, &TQMGridOwnerEvents::On_DeleteIf},
    {86, &TQMGridOwnerEvents::On_FindDuplicates},
    {95, &TQMGridOwnerEvents::On_PlayMedia},
    {104, &TQMGridOwnerEvents::On_AutoJoin},
    {131, &TQMGridOwnerEvents::On_FindUnusual},
    {150, &TQMGridOwnerEvents::On_HighlightCollocate},
    {155, &TQMGridOwnerEvents::On_FollowCollocates},
    {162, &TQMGridOwnerEvents::On_RecomputeTokens},
    {164, &TQMGridOwnerEvents::On_ChangeLanguageNow},
    {166, &TQMGridOwnerEvents::On_AutosizeAllColumns},
    {179, &TQMGridOwnerEvents::On_ComputeWordCloud},
    {180, &TQMGridOwnerEvents::On_EditSetColumn},
    {186, &TQMGridOwnerEvents::On_SpeakACell},
    {193, &TQMGridOwnerEvents::On_SaveLemmasAsLemmaFile},
    {194, &TQMGridOwnerEvents::On_ColourCategorise},
    {195, &TQMGridOwnerEvents::On_FreezeColumns},
    {196, &TQMGridOwnerEvents::On_ToggleShowRawNumbers},
    {198, &TQMGridOwnerEvents::On_ReverseDelete},
};

using Action = std::function<void(TQMGvStringGrid&)> TQMGridOutputActions::*;

// Searched after kNotifyCommands and before kSortCommands, so a number listed in two tables would
// reach only the first. Each entry points to a member of TQMGridOutputActions, applied to the
// grid's own OutputActions when the command runs, so an action plugged in later is still found.
constexpr std::pair<int32_t, Action> kOutputCommands[] = {
    {2, &TQMGridOutputActions::SaveAsText},
    {4, &TQMGridOutputActions::OfferToPrint},
    {5, &TQMGridOutputActions::PrintPreview},
    {22, &TQMGridOutputActions::SaveToClipboard},
    {24, &TQMGridOutputActions::SaveAsXML},
    {28, &TQMGridOutputActions::SaveAsXLS},
    {199, &TQMGridOutputActions::SaveAsShownXLS},
    {29, &TQMGridOutputActions::ShowColumnsDialog},
    {52, &TQMGridOutputActions::OfferNewColumn},
    {184, &TQMGridOutputActions::SaveAsRTF},
};

// The alphabetical sorts: plain, reverse word, word length, case
// sensitive, prefix, suffix.
constexpr std::pair<int32_t, uint8_t> kSortCommands[] = {{10, 0}, {96, 0},  {97, 1},  {98, 2},
                                                          {99, 3}, {126, 4}, {127, 5}};

// The lower limit ColumnHelp puts on a help topic: a context of 0 or 250 is posted as 1000, and
// 1200 stays 1200.
constexpr int32_t kLeastHelpContext = 1000;
// Lists of source texts, whose search and replace works on file names.
constexpr platform::list_type kFileNameListTypes[] = {platform::list_type::FileNames, platform::list_type::Statistics};

// Scans in table order and returns the first match, or nullptr. The return type follows the
// table's element type, so one template serves tables whose second members differ.
template <class Table>
auto FindCommand(const Table& table, int32_t n) -> decltype(&table[0]) {
  for (const auto& entry : table)
    if (entry.first == n) return &entry;
  return nullptr;
}

// Calling an empty std::function throws, so an event nobody assigned is skipped here. It returns
// void, which lets DoCommand write "return Raise(...)" to raise and leave in one step.
template <class Event, class... Args>
void Raise(const Event& event, Args&&... args) {
  if (event) event(std::forward<Args>(args)...);
}

}  // namespace

// The span views the constant table itself, so it stays valid for the whole run.
std::span<const TGridNotifyCommand> GridNotifyCommands() { return kNotifyCommands; }

void TQMGvStringGrid::HandleCommandMessage(platform::TMessage& message) {
  // Set before the tests, so a refused command also answers 0.
  message.Result = 0;
  // A command that pumps messages must not start a second one here, nor
  // one started elsewhere another command over the lists it works on.
  if (fHandling_Message || platform::RefusedWhileWorking()) return;
  // Declared before the guard below and so destroyed after it: fHandling_Message is cleared first,
  // then the work in progress ends.
  const platform::TWorkInProgress work;
  fHandling_Message = true;
  // Cleared also when the command throws, or every later one would be lost.
  const std::unique_ptr<bool, void (*)(bool*)> handling(&fHandling_Message, [](bool* flag) { *flag = false; });
  // Command numbers travel with an offset in WParam: kGridCommandOffset + 10 becomes command 10,
  // the plain alphabetical sort.
  DoCommand(static_cast<int32_t>(message.WParam - platform::kGridCommandOffset));
}

// Looks a command up in the three tables first and comes to the switch only when none of them has
// it, so a case below for a number in a table would never run. A number known to neither is
// ignored.
void TQMGvStringGrid::DoCommand(int32_t n) {
  if (const auto* notify = FindCommand(kNotifyCommands, n)) return Raise(this->*(notify->second), *this);
  if (const auto* output = FindCommand(kOutputCommands, n)) return Raise(OutputActions.*(output->second), *this);
  if (const auto* sort = FindCommand(kSortCommands, n)) {
    // On_Sort carries no sort kind, so the kind is stored on the grid before the event is raised:
    // command 97 stores 1, command 126 stores 4.
    AlphabeticalSort = sort->second;
    return SortByColumn(Col());
  }
  // The current entry's place in the list, counted from 0, not its grid row. The events below that
  // concern one entry get this number.
  const int32_t row = RowToQMBaseListRow();
  switch (n) {
    case 1:
      // Command 1 saves at once; 79 goes through On_SaveDlg first, where the owner can call the
      // save off.
      return SaveList(true);
    case 79:
      return SaveList(false);
    case 6:
      return Raise(On_FindFiles, *this, Selection());
    case 40:
      return Raise(On_SourceTexts, *this, Selection());
    case 9:
      return Raise(On_NewFile, 9);
    case 12:
    case 14:
      return DeleteOrRestoreRow(n == 12);
    case 13:
    case 15:
      // Tested here rather than left to Raise, so that without a handler the grid is not refreshed
      // either. 13 passes true to delete, 15 false to restore.
      if (!On_DeleteOrRestoreToEnd) return;
      On_DeleteOrRestoreToEnd(*this, row, n == 13);
      return Refresh();
    // Find again opens the search over the list as Find does, its last
    // search word offered again.
    case 16:
    case 57:
      return Raise(On_Search, *this, Col(), row);
    case 75:
      return Raise(On_ShowSameFilenameTextFiles, *this, Col(), row);
    case 17: {
      const bool names = std::ranges::find(kFileNameListTypes, CurrentListType()) != std::end(kFileNameListTypes);
      return Raise(names ? On_SearchAndReplaceFilenames : On_SearchAndReplace, *this);
    }
    // Mark (18) marks; Unmark (167) clears the list's marks.
    case 18:
    case 167:
      return Raise(On_MarkOrUnmark, *this, row, n == 18);
    case 19:
      // The flags are pos_or_neg and DoToAll: 19 sends true and false, 20 false and false, 47
      // false and true.
      return Raise(On_JoinOrUnjoin, *this, row, true, false);
    case 20:
      return Raise(On_JoinOrUnjoin, *this, row, false, false);
    case 47:
      return Raise(On_JoinOrUnjoin, *this, row, false, true);
    case 23:
      // An owner's own line editor comes first; without one the grid switches its key mode to
      // edit_data.
      if (On_EditLine) return On_EditLine(*this);
      return SetKeyPressMode(TKeyPressMode::edit_data);
    case 30:
    case 31:
      return Raise(On_GrowOrShrink, *this, Selection(), n == 30);
    case 33:
      // The owner acts first, so the refresh shows its changes. The grid refreshes even when no
      // handler is assigned.
      Raise(On_Refresh, *this);
      return Refresh();
    case 55:
      // Flipped before the event, so a handler that reads Uniform_plot sees the new setting.
      Uniform_plot = !Uniform_plot;
      Raise(On_PlotDisplayChange, *this);
      return Refresh();
    case 82:
    case 83: {
      // Bound by reference to avoid copying the std::function. With no handler nothing has
      // changed, so the refresh is skipped.
      const auto& event = n == 82 ? On_Undo : On_Redo;
      if (!event) return;
      event(*this);
      return Refresh();
    }
    case 90:
    case 130:
      return Raise(OutputActions.Yikes, n);
    case 91:
      if (platform::Application() && platform::Application()->MainForm()) platform::Application()->MainForm()->Close();
      return;
    case 103:
      return ColumnHelp();
    case 114:
      // The handler's yes-or-no answer is not used here.
      if (On_ComputeColumnTotals) On_ComputeColumnTotals(*this);
      return;
    case 141:
    case 142:
    case 143:
      // The three commands share one event and are told apart by the number passed as its tag.
      return Raise(On_ModifySourceTexts, *this, n);
    case 165: {
      // The search has already moved the grid when the event is raised. The owner gets the grid
      // row found, or -1 when there is none.
      const int32_t found = FindNextDeletedRow();
      return Raise(On_FindNextDeleted, *this, found);
    }
    case 176:
    case 177:
    case 178:
      // Rests on the order of TKeyPressMode: 176 gives the mode with value 0, 178 the one with
      // value 2. Reordering the enum would change what these commands do.
      return SetKeyPressMode(static_cast<TKeyPressMode>(n - 176));
    default:
      return;
  }
}

// After the event the current row moves to the one below the selection, so repeating the command
// works down the list. With 50 rows and a selection ending at row 20 it goes to 21; at row 49, the
// last, it stays.
void TQMGvStringGrid::DeleteOrRestoreRow(bool deleting) {
  Raise(On_DeleteOrRestoreRow, *this, deleting);
  const int32_t bottom = Selection().Bottom;
  if (bottom < RowCount() - 1) SetRow(bottom + 1);
  Refresh();
}

void TQMGvStringGrid::ColumnHelp() {
  // The current column's own topic, else the grid's (its page's).
  const int32_t column = ColumnAtPosition(Col());
  int32_t context = HelpContext;
  // The column indexes the headings, so its range is tested first. A help_context of 0 or less
  // counts as no topic.
  if (column >= 0 && column < static_cast<int32_t>(grid_headers.size()) &&
      grid_headers[static_cast<std::size_t>(column)].help_context > 0)
    context = grid_headers[static_cast<std::size_t>(column)].help_context;
  context = std::max(context, kLeastHelpContext);
  if (platform::Application() == nullptr || platform::Application()->MainForm() == nullptr) return;
  // Posted, not sent: the call returns at once and the main window takes the message from its
  // queue later. The grid's handle goes along as the second parameter.
  platform::PostMessageW(platform::Application()->MainForm()->Handle(), platform::QM_HELP_CONTEXT,
                         static_cast<uintptr_t>(context), Handle());
}

// Keeps out of running work as HandleCommandMessage does. It sets no sort kind of its own, so
// AlphabeticalSort keeps what the last sort command stored.
void TQMGvStringGrid::ColumnSortClicked(int32_t col) {
  if (platform::RefusedWhileWorking()) return;
  const platform::TWorkInProgress work;
  TDrawGrid::ColumnSortClicked(col);
  SortByColumn(col);
}

// Takes a displayed position and gives the owner the list's own column number, since the two can
// differ. set_column tells whether that number is among the list's set columns.
void TQMGvStringGrid::SortByColumn(int32_t ACol) {
  if (!On_Sort) return;
  const int32_t column = ColumnAtPosition(ACol);
  const bool set_column = CurrentQMList != nullptr && std::ranges::count(CurrentQMList->ColumnSetnums(), column) > 0;
  platform::TtriBool scratch = platform::TtriBool::tbUnknown;
  On_Sort(*this, column, set_column, scratch);
  Refresh();
}

// OK starts true, so a save without a dialog, or with no On_SaveDlg assigned, goes ahead. A dialog
// handler stops it by setting OK to false.
void TQMGvStringGrid::SaveList(bool withoutDialog) {
  bool OK = true;
  if (On_SaveDlg && !withoutDialog) On_SaveDlg(*this, OK);
  if (OK && On_Save) On_Save(*this, OK);
}

// Both events must be assigned before anything is tried. Only a Computed column needs a formula,
// which On_NewColumnToTry must accept before the column is made. True means the creation was
// handed to the owner, not that it succeeded.
bool TQMGvStringGrid::HandleComputeNewColumn(TNewColumnType ANewColType, TDeleteOrKeep keeping, int32_t Col_to_delete,
                                             const std::u16string& formula) {
  if (!On_NewColumnToTry || !On_NewColumnCreating) return false;
  if (ANewColType == TNewColumnType::Computed) {
    if (formula.empty()) {
      ShowPleaseCheckSettings();
      return false;
    }
    if (!On_NewColumnToTry(*this, ANewColType, formula)) return false;
  }
  On_NewColumnCreating(*this, ANewColType, keeping, Col_to_delete);
  return true;
}

int32_t TQMGvStringGrid::FindNextDeletedRow() {
  if (CurrentQMList == nullptr) return -1;
  // Header lines and fixed rows come before the entries: with 2 header lines and 1 fixed row,
  // entry 5 is at grid row 8.
  const int32_t first_entry_row = static_cast<int32_t>(HeaderStrings().size()) + FixedRows();
  const int32_t column = ColumnAtPosition(Col());
  // Entries after the current one, up to the last: rows, never columns.
  for (int32_t entry = std::max(0, RowToQMBaseListRow() + 1); entry < CurrentQMList->Count(); ++entry) {
    // Yields at each entry so that a long search can be stopped. A stop returns -1 like a failed
    // search and leaves the current row alone.
    platform::MyYieldProcess();
    if (platform::panic_mode >= kMostUserStopLevel) return -1;
    const int32_t row = first_entry_row + entry;
    if (!GetADrawgridDataRec(column, GridRowToDataRow(row), false).deleted) continue;
    SetRow(row);
    // Leaves about ten rows of context above the hit: row 50 puts row 40 at the top, while row 5
    // would give -5 and is held at 1.
    SetTopRow(std::max(1, std::min(RowCount() - 1, row - 10)));
    Refresh();
    return row;
  }
  return -1;
}

}  // namespace qm::views
