// The owner events of a list grid: what the grid asks its owning window to
// do when a command, key or click concerns the list rather than the view.
// Every event is optional and tested before it is raised, except the few
// the owner must assign wherever the grid needs them (typed keys ask
// On_TypedKeyPreFiltered; edit-data mode asks On_IsToolbarShowing).
// Sender is always the grid.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>

#include "datamodel/grid_heading.h"
#include "platform/rt/types.h"
#include "platform/window/grid_types.h"
#include "views/columns_dialog_grid.h"
#include "views/grid_cell_rec.h"

namespace qm::views {

class TQMGvStringGrid;

using TQMGvStringGridNotifyEvent = std::function<void(TQMGvStringGrid& Sender)>;
// The columns dialog's two events (TQMGvStringBooleanFunctionEvent and
// TQMGvStringGridGridHeadersChangedEvent) are handed to it as they stand;
// the grid's own yes-or-no questions have Sender the grid.
using TQMGvStringGridBooleanFunctionEvent = std::function<bool(TQMGvStringGrid& Sender)>;
using TQMGvStringBooleanKeyFunctionEvent = std::function<bool(TQMGvStringGrid& Sender, uint16_t Key)>;
using TQMGvStringGridSelectionEvent =
    std::function<void(TQMGvStringGrid& Sender, const platform::TGridRect& Selection)>;
using TQMGvStringGridTagEvent = std::function<void(TQMGvStringGrid& Sender, int32_t ATag)>;
using TQMGvStringGridReportIntegerEvent = std::function<void(TQMGvStringGrid& Sender, int32_t Value)>;
using TQMGvStringGridColandRowBoolEvent =
    std::function<bool(TQMGvStringGrid& Sender, int32_t ACol, int32_t ADataRow)>;
using TQMGvStringGridColAndRowEvent = std::function<void(TQMGvStringGrid& Sender, int32_t ACol, int32_t ADataRow)>;
using TQMGvStringGridPosOrNegEvent = std::function<void(TQMGvStringGrid& Sender, bool pos_or_neg)>;
using TQMGvStringGridDoOrUndoEvent = std::function<void(TQMGvStringGrid& Sender, int32_t ADataRow, bool pos_or_neg)>;
using TQMGvStringGridJoinOrUnjoinRowEvent =
    std::function<void(TQMGvStringGrid& Sender, int32_t ADataRow, bool pos_or_neg, bool DoToAll)>;
using TQMGvStringGridNewFileEvent = std::function<void(int32_t type_wanted)>;
using TQMGvStringGridCategoryChangedEvent =
    std::function<void(TQMGvStringGrid& Sender, int32_t ADataRow, int32_t ACol, uint16_t& Key)>;
using TQMGvStringGridStringToStringFunctEvent =
    std::function<std::u16string(TQMGvStringGrid& Sender, const std::u16string& aText)>;
using TQMGvStringGridGrowOrShrinkEvent =
    std::function<void(TQMGvStringGrid& Sender, const platform::TGridRect& Selection, bool growing)>;
using TQMGvStringGridSaveDlgEvent = std::function<void(TQMGvStringGrid& Sender, bool& OK)>;
using TQMGvStringGridSaveWithFilenameEvent =
    std::function<bool(TQMGvStringGrid& Sender, const std::u16string& Afilename)>;
using TQMGvStringGridSetSaveAsCharactersEvent = std::function<void(TQMGvStringGrid& Sender, int32_t n)>;
// mainsort_ascending is a scratch value the grid does not read afterwards.
using TQMGvStringGridSortEvent = std::function<void(TQMGvStringGrid& Sender, int32_t AColumn, bool IsASetColumn,
                                                    platform::TtriBool& mainsort_ascending)>;
using TQMGvStringGridSourceFileReReadEvent =
    std::function<TGridCellRec(TQMGvStringGrid& Sender, int32_t ACol, int32_t ARow)>;
using TQMGvStringGridTXTStringEvent = std::function<std::u16string(TQMGvStringGrid& Sender)>;
using TQMGvStringGridTryNewColumnEvent =
    std::function<bool(TQMGvStringGrid& Sender, TNewColumnType ANewColType, const std::u16string& ATypedString)>;
using TQMGvStringGridNewColumnEvent = std::function<void(TQMGvStringGrid& Sender, TNewColumnType ANewColType,
                                                         TDeleteOrKeep keeping, int32_t Col_to_delete)>;
using TQMGvStringGridTypedinKeyEvent =
    std::function<void(TQMGvStringGrid& Sender, int32_t ACol, int32_t ADataRow, uint16_t& Key)>;
// Rows dragged from Source and let go at (X, Y) of the grid: whether they
// may drop there, and the drop.
using TQMGvStringGridDragOverEvent =
    std::function<bool(TQMGvStringGrid& Sender, const platform::TControl* Source, int32_t X, int32_t Y)>;
using TQMGvStringGridDragDropEvent =
    std::function<void(TQMGvStringGrid& Sender, const platform::TControl* Source, int32_t X, int32_t Y)>;

// The events a grid raises for its owner from commands, keys and cell
// painting. The grid's own binding and status-bar events live on the grid.
struct TQMGridOwnerEvents {
  // Commands that only tell the owner.
  TQMGvStringGridNotifyEvent On_Associates, On_AutoHeight, On_AutoJoin, On_AutosizeAllColumns, On_ChangeLanguageNow,
      On_ClearSetColumn, On_Clumps, On_Clusters, On_Collocates, On_ColourCategorise, On_ComputeConcordance,
      On_ComputeLinks, On_ComputeRelationships, On_ComputeTimeline, On_ComputeWordCloud, On_CopyDataLine,
      On_DeleteIf, On_EditLine, On_EditSetColumn, On_EscapePressed, On_FindDuplicates, On_FindUnusual,
      On_FollowCollocates, On_FreezeColumns, On_GetStarted, On_HighlightCollocate, On_JoinClusters, On_Layout,
      On_Lemmas, On_LoadAKeyWordList, On_Match, On_MergeWith, On_Patterns, On_PlayMedia, On_Plot,
      On_PlotDisplayChange, On_RandomReduce, On_RecomputeTokens, On_Redo, On_Refresh, On_ReverseDelete,
      On_SaveLemmasAsLemmaFile, On_SearchAndReplace, On_SearchAndReplaceFilenames, On_ShowFilenames, On_SpeakACell,
      On_Statistics, On_SummaryStats, On_ToggleShowRawNumbers, On_Undo, On_Zap;

  TQMGvStringGridBooleanFunctionEvent On_ComputeColumnTotals, On_IsToolbarShowing;
  TQMGvStringBooleanFunctionEvent On_OKtoSaveCustomisedHeadings;
  TQMGvStringBooleanKeyFunctionEvent On_TypedKeyPreFiltered;
  TQMGvStringGridStringToStringFunctEvent On_AddColumnNumberToText, On_GetInitialSaveASFolder;
  TQMGvStringGridDoOrUndoEvent On_DeleteOrRestoreToEnd;
  TQMGvStringGridPosOrNegEvent On_DeleteOrRestoreRow, On_ShowOrHideToolbar;
  TQMGvStringGridSelectionEvent On_FindFiles, On_SourceTexts;
  TQMGvStringGridTagEvent On_ModifySourceTexts, On_ShowGridColumnData;
  TQMGvStringGridSaveDlgEvent On_Save, On_SaveDlg;
  TQMGvStringGridColAndRowEvent On_Search, On_ShowSameFilenameTextFiles;
  TQMGvStringGridColandRowBoolEvent On_SourceFileNeededAndAvailable, On_TryStartingNewEdit;
  TQMGvStringGridCategoryChangedEvent On_CategoryChanged;
  TQMGvStringGridReportIntegerEvent On_FindNextDeleted;
  TQMGvStringGridTXTStringEvent On_GetFilename, On_GetViewerTXTString;
  TQMGvStringGridGridHeadersChangedEvent On_GridHeadersChanged;
  TQMGvStringGridGrowOrShrinkEvent On_GrowOrShrink;
  TQMGvStringGridJoinOrUnjoinRowEvent On_JoinOrUnjoin;
  TQMGvStringGridDragOverEvent On_DragOver;
  TQMGvStringGridDragDropEvent On_DragDrop;
  TQMGvStringGridNewFileEvent On_NewFile;
  TQMGvStringGridSaveWithFilenameEvent On_SaveWithFilename;
  TQMGvStringGridSetSaveAsCharactersEvent On_SetSaveAsCharacters;
  TQMGvStringGridSortEvent On_Sort;
  TQMGvStringGridSourceFileReReadEvent On_SourceFileReRead;
  TQMGvStringGridTypedinKeyEvent On_TypedInKey;
  TQMGvStringGridTryNewColumnEvent On_NewColumnToTry;
  TQMGvStringGridNewColumnEvent On_NewColumnCreating;
};

// What the grid's output and layout commands run. Saving, export,
// printing, copying and the columns dialog are built beside the grid and
// plug themselves in here; a command whose action is empty does nothing.
struct TQMGridOutputActions {
  std::function<void(TQMGvStringGrid&)> SaveAsText;     // command 2
  std::function<void(TQMGvStringGrid&)> OfferToPrint;   // 4
  std::function<void(TQMGvStringGrid&)> PrintPreview;   // 5
  std::function<void(TQMGvStringGrid&)> SaveToClipboard;  // 22 and Ctrl+Insert
  std::function<void(TQMGvStringGrid&)> SaveAsXML;      // 24
  std::function<void(TQMGvStringGrid&)> SaveAsXLS;      // 28
  // The workbook as the grid shows it: its colours, fonts and widths.
  std::function<void(TQMGvStringGrid&)> SaveAsShownXLS;  // 199
  std::function<void(TQMGvStringGrid&)> ShowColumnsDialog;  // 29
  std::function<void(TQMGvStringGrid&)> OfferNewColumn;     // 52
  std::function<void(TQMGvStringGrid&)> SaveAsRTF;      // 184
  // The runtime's last-resort report (commands 90 and 130), told which
  // command was given.
  std::function<void(int32_t)> Yikes;
};

// The commands the grid hands to its owner by a notify event, each with
// its event: an owner can answer every one it has no job for.
using TGridNotifyCommand = std::pair<int32_t, TQMGvStringGridNotifyEvent TQMGridOwnerEvents::*>;
std::span<const TGridNotifyCommand> GridNotifyCommands();

}  // namespace qm::views
