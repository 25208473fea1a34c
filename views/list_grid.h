// TQMGvStringGrid: the grid every result list is seen through. It stores
// no cell text: for each cell it paints (or a status bar, export or copy
// needs) it asks the bound list for one display record and works from it.
// The owning window binds it to a list with MatchGridToListType and answers
// its On_ events; from then on the grid only asks the list and raises
// events.
//
// Rows, top down: the header lines (none unless SetHeaderStrings gave
// some), the heading row, the list's entries, then the list's overall rows.
// Column 0 holds row numbers; columns 1 and up are the list's columns in
// the order of its headings.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "datamodel/base_data_class.h"
#include "platform/rt/longint_list.h"
#include "platform/rt/types.h"
#include "platform/toolhub/records.h"
#include "platform/ui/image.h"
#include "platform/window/combo_box.h"
#include "platform/window/draw_grid.h"
#include "platform/window/key_times.h"
#include "views/clipboard_settings.h"
#include "views/decimal_format.h"
#include "views/draw_text_for_grid.h"
#include "views/export_settings.h"
#include "views/grid_cell_rec.h"
#include "views/list_grid_events.h"
#include "views/standard_colours.h"
#include "views/style_hooks.h"

namespace qm::views {

using datamodel::grid_alternatives;

// What typed keys do in a grid.
enum class TKeyPressMode : uint8_t { typing_in = 0, set_categories = 1, edit_data = 2 };

// Status-bar message kinds the grid raises: the progress of work done on
// its rows, and the current cell's.
inline constexpr int32_t kStatusProgress = 2;
inline constexpr int32_t kStatusJoinedEntry = 3;
inline constexpr int32_t kStatusCellText = 8;

// The display kind whose heading row shows no sort marks.
inline constexpr grid_alternatives kKindWithoutSortMarks = 7;

// Program-wide: set by the first key typed into any grid of the run, and
// never cleared by a grid.
extern bool Global_FirstKeyPressed;

// A pause this long in the typing, or a click on the grid, and the next key
// typed to find starts a new search instead of lengthening the last one.
inline constexpr int64_t kNewTypedSearchPauseMs = 1000;

// The highest stop level a user's key may ask for: stop as soon as
// possible. Ending the program is the controller's to ask.
inline constexpr int32_t kMostUserStopLevel = 2;

class TQMGvStringGrid : public platform::TDrawGrid,
                        public TQMGridOwnerEvents,
                        public TColumnsDialogGrid,
                        public IGvStyle {
public:
  TQMGvStringGrid();

  // ---- Commands (list_grid_commands.cpp) ----------------------------------
  // The answer to QM_GRID_COMMAND: WParam - kGridCommandOffset is the
  // command number. A command arriving while another runs on this grid is
  // dropped, not queued.
  void HandleCommandMessage(platform::TMessage& message);
  // Carries out command n (numbers outside the table do nothing).
  void DoCommand(int32_t n);
  bool HandlingCommand() const { return fHandling_Message; }
  // On_Sort for the real column shown at position ACol, then a refresh.
  void SortByColumn(int32_t ACol);
  // On_SaveDlg first unless withoutDialog; On_Save when it said OK.
  void SaveList(bool withoutDialog);
  // The next deleted entry after the current one (its cell in the current
  // column) becomes current and is returned as a grid row; -1 when none.
  int32_t FindNextDeletedRow();
  TQMGridOutputActions OutputActions;

  // ---- The columns dialog's view of the grid ----------------------------------
  // A computed column needs a formula (else the user is asked to check the
  // settings) that On_NewColumnToTry accepts; a set column goes straight
  // to On_NewColumnCreating. Both events must be assigned.
  bool HandleComputeNewColumn(TNewColumnType ANewColType, TDeleteOrKeep keeping, int32_t Col_to_delete,
                              const std::u16string& formula) override;
  void Repaint() override { Refresh(); }
  int32_t ColEx() const override { return Col(); }

  // ---- Keys (list_grid_keys.cpp) --------------------------------------------
  TKeyPressMode KeyPressMode() const { return fKeyPressMode; }
  // A different mode is stored and On_KeyPressModeChanged raised.
  void SetKeyPressMode(TKeyPressMode value);
  std::function<void(TQMGvStringGrid& Sender, TKeyPressMode NewValue)> On_KeyPressModeChanged;
  // A letter, digit, Enter or Space typed into the grid, by key-press mode.
  void HandleTypedKey(uint16_t Key);
  // Starts editing the current cell in the type-in box; false when the
  // owner refuses the column (the user is told which columns can be
  // edited) or there is nothing to edit with.
  bool StartEditingCell(uint16_t Key);
  // The owner's type-in box (not owned): typed searches and cell edits go
  // into it.
  platform::TComboBox* TypeInBox = nullptr;

  // ---- Binding -----------------------------------------------------------
  // Binds the grid to aQMList (not owned; rebind before the list goes):
  // columns from the list type's standard headings and the list's own,
  // rows from its entries and overall rows, one fixed row when it has
  // entries.
  void MatchGridToListType(platform::list_type aList_type, grid_alternatives aKindOfDisplay,
                           datamodel::TQMBaseDataClass* aQMList);
  // The list's headings (column 1 at least _MinimumColumn1Width wide), or
  // the list type's standard set when no list is given.
  datamodel::TGrid_header_array GetGridHeaders(platform::list_type aList_type,
                                               const datamodel::TQMBaseDataClass* aQMList) const;
  datamodel::TQMBaseDataClass* CurrentQMList = nullptr;
  platform::list_type CurrentListType() const { return fCurrentListType; }
  grid_alternatives KindOfDisplay() const { return fKindOfDisplay; }
  bool GridDataHasIndex() const;

  // ---- Rows ----------------------------------------------------------------
  // -(r+1) for header line r; otherwise the list row: 0 the heading row,
  // k >= 1 the list's row k.
  int32_t GridRowToDataRow(int32_t r) const;
  // The rows of entries the grid shows: none for an empty list, whose grid
  // still keeps one empty row below its fixed ones.
  int32_t EntriesShown() const;
  // The entry index of the current row.
  int32_t RowToQMBaseListRow() const;
  // The grid row that shows the list's entry.
  int32_t RowOfEntry(int32_t entry) const;
  // The rows a command works on (the caller owns the list): the marked
  // entries when two or more are marked, else the selected rows.
  std::unique_ptr<platform::TQMLongintList> GetSelectedRowsAsList() const;
  // Selects the cell when it is inside the grid.
  void SelectACell(int32_t ACol, int32_t ARow);
  // Tells the status bar of the current cell again, as selecting it does
  // (an empty list: of its 0 entries): the grid shown anew counts its own.
  void ReportCurrentCell();
  // Work done on the rows (an export) is over: its progress leaves the
  // status bar, which tells of the current cell again, not of the last
  // row the work reached.
  void ReportWorkEnded();
  // Selects the first data cell when there is a fixed row.
  void ShowTotalEntriesandSetRowAndColTo1();

  // ---- Display records ---------------------------------------------------
  // The record of grid column ACol on list row ARow (as GridRowToDataRow
  // gives it): all empty while the program or the list is busy; otherwise
  // the list's, then On_DataTweak's changes.
  TGridCellRec GetADrawgridDataRec(int32_t ACol, int32_t ARow, bool textonly);
  // Whether the records hold the list's data: a list is bound and neither
  // it nor the program is busy.
  bool ShowsData() const;
  // The record of a header line: its text in column 1 on a cyan ground.
  TGridCellRec HeaderLineDataRec(int32_t ACol, int32_t ARow) const;
  // Turns the record's value into its display text (see DecimalFormatIt).
  void DecimalFormatIt(TGridCellRec& aData, int32_t ACol, int32_t ARow);
  // The text of grid cell (ACol real column, ARow grid row) as the grid
  // shows it: a header line's text, or the formatted prefix, text and suffix.
  std::u16string ShownCellText(int32_t ACol, int32_t ARow);
  // The record of the cell painted last.
  TGridCellRec fthis_cell_data;

  // ---- Output mode ---------------------------------------------------------
  TQMoutput OutputMode() const { return fOutputMode; }
  // Also the bound list's output mode.
  void SetOutputMode(TQMoutput value);

  // ---- Header lines ----------------------------------------------------------
  void SetHeaderStrings(const std::vector<std::u16string>& h);
  void ShowOrHideHeaderStrings(bool hiding);
  bool HeadersShowing() const { return !header_strings.empty(); }
  const std::vector<std::u16string>& HeaderStrings() const { return header_strings; }
  // With header lines, asks for a line and the last column, as "1,4" (both
  // from 1), and merges that line's cells from column 1 to the column; a
  // column of -1 splits the line's merged cells.
  // An answer of any other form changes nothing. False when nothing changed.
  bool OfferToMergeCells();

  // ---- Fonts, rows and columns -------------------------------------------------
  int32_t PreferredLinesPerRow() const { return fPreferredLinesPerRow; }
  // Values below 1 count as 1; row heights follow.
  void SetPreferredLinesPerRow(int32_t value);
  // The grid font takes the face and size (at least 8 points); the fixed
  // font the same face at two thirds; row heights follow.
  void SetTheFont(const platform::TTypefaceRec& Value);
  // The height of one line of text in the grid font when its row heights
  // were last worked out.
  int32_t SingleLineHeight() const;
  // Rows as tall as their tallest cell text plus Padding; a row of empty
  // cells still gets the height of a line.
  void AutoSizeRows(bool DoFixedRows, int32_t Padding);
  // The cell's text; while rows are auto-sized an empty cell measures as
  // "Yj", a letter above the line and one below it.
  std::u16string GetFormattedCell(int32_t col, int32_t row) override;
  const platform::fixed_lang_details_rec32& Language() const { return flanguage; }
  // Nothing happens when every byte equals the language held.
  void SetLanguage(const platform::fixed_lang_details_rec32& Value);
  bool RightToLeft() const { return fRightToLeft; }
  void SetColumn1Width();
  // Column widths from the list's headings; hidden columns get width 0.
  void SetupHeaderOriginalColumns();
  void SaveCurrentPositions();
  // Only when the saved current and top-left cells still lie inside.
  void RestoreCurrentPositions();
  int32_t HorizontalConcDisplacement() const { return fHorizontalConcDisplacement; }
  void SetHorizontalConcDisplacement(int32_t value) { fHorizontalConcDisplacement = value; }
  // Held within -50..50.
  void MoveHorizontalConcDisplacement(int32_t n);
  // The hint of the cell under the point: the heading's hint on the
  // heading row (with its rectangle and help context), "Expand this line"
  // on a row number when rows may be sized, else "".
  std::u16string HintString(int32_t x, int32_t y, platform::TRect& aCellRect);
  TMyCanvasColourRec TheGridDefaultColours() const;
  // The style's gradient for the fixed cells and its background as the
  // grid's colour; nothing when the grid shows the style already.
  void SetComponentStyle(TGvStyle AStyle) override;
  // kNoComponentStyle until a style is given.
  TGvStyle Style() const { return fStyle; }

  // ---- Painting ----------------------------------------------------------------
  // Paints grid cell (ACol real column, ARow grid row) on any canvas; every
  // output mode goes through it.
  void PaintCell(platform::TCanvas& canvas, const platform::TRect& rect, int32_t ACol, int32_t ARow,
                 bool highlighted);
  // Places the record's text, or its plot, in the rectangle.
  void DrawCellContent(platform::TCanvas& canvas, const platform::TRect& rect, bool highlighted,
                       TGridCellRec& rec, int32_t ACol, int32_t dr);

  // ---- State the Parts of the grid share -------------------------------------
  bool separating_thousands = true;
  bool DoingExcel = false;
  bool DoingRTF = false;
  bool Uniform_plot = false;
  bool DataIsForStatusbar = false;
  bool _SpecialColourOrFontWanted = false;
  bool GridCanBeRTL = false;
  bool ColumnTotalsShowing = false;
  int32_t _MinimumColumn1Width;
  int32_t drag_row = -1;
  int32_t drag_col = -1;
  uint8_t AlphabeticalSort = 0;
  bool _PaddingSearchWord = false;
  // Paints the concordance lines of the grid's cells, with the stretches
  // of the owner's looks (none: every line in the painter's default look).
  TDrawTextForGrid DrawTextForGrid;
  const TExtraFontList* ConcLineStretches = nullptr;
  std::u16string Filename;
  datamodel::TGrid_header_array grid_headers;
  TGridColours Colours;
  TRulerAndPlotFeatures RulerAndPlotFeatures;
  // What a copy of its cells puts on the clipboard (everything at first).
  TQMClipboardSettings clipboard_settings;
  platform::TFont FixedFont;
  platform::TColor FixedGradientEndColour = 0xFFFFFF;

  // ---- Events (each tested before it is raised) ----------------------------
  std::function<void(TQMGvStringGrid& Sender, int32_t ACol, int32_t ARow, grid_alternatives kind, bool textonly,
                     TGridCellRec& rec)>
      On_DataTweak;
  std::function<void(TQMGvStringGrid& Sender, int32_t ARow, int32_t aTotalRows, const std::u16string& Info,
                     int32_t aType)>
      On_StatusbarMessage;
  // Asked of the cell's own record, which names its row: the cell reported
  // may be one the grid is only about to select.
  std::function<std::u16string(TQMGvStringGrid& Sender, const TGridCellRec& rec)> On_GetPlotDataAsString;
  std::function<std::u16string(TQMGvStringGrid& Sender, const TGridCellRec& rec)> On_GetTimeLineDataAsString;
  std::function<int32_t(TQMGvStringGrid& Sender)> On_GetSaveAsCharacters;
  TQMGvStringGridDoOrUndoEvent On_MarkOrUnmark;

protected:
  bool SelectCell(int32_t col, int32_t row) override;
  void ColumnSortClicked(int32_t col) override;
  void DoKeyDown(uint16_t& key, platform::TShiftState shift) override;
  void UpdateColSize(int32_t col, int32_t& newWidth) override;
  void DrawCell(platform::TCanvas& canvas, int32_t col, int32_t row, const platform::TRect& rect,
                platform::TGridDrawState state) override;
  // The columns are fitted to the data first when a fit is owed and the
  // data now show.
  void Paint(platform::TCanvas& canvas, const platform::TRect& area) override;

private:
  // How far the mouse moves before a press on a data cell becomes a drag.
  static constexpr int32_t kDragThreshold = 10;
  TGvStyle fStyle = kNoComponentStyle;
  platform::TPoint fDragStart;
  // Row heights and column widths are measured from the fonts when first
  // read (list_grid_sizing.cpp), so that a run that draws nothing reads no
  // font.
  void RecomputeRowHeights();
  // No column is narrower than its heading's longest word, nor a number
  // column than a number of its decimals: what a heading says shows whole.
  void WidenColumnsToTheirHeadings();
  // No text column is narrower than its longest text, up to
  // kWidestFittedColumn inches (a longer text is cut at the cell's edge;
  // the status bar shows the current cell whole). The texts are measured
  // once for each list and number of entries the grid is bound to, and
  // the widths kept through later bindings until the user sizes the column.
  // While the data do not show (the list busy, or the program busy making
  // or taking in results), the fit is owed until the grid is next painted
  // with its data.
  void FitColumnsToTheirData();
  bool fFitOwed = false;
  // A plot drawn across a few pixels runs its hits together: the column
  // that draws the plots takes the room the others leave.
  void LetThePlotColumnFill();
  void MeasureColumnsData();
  void ApplyFittedWidths();
  void WidenColumnToItsData(int32_t col);
  // The width column col's data asks for, its texts measured at the first
  // asking for each list and number of entries.
  int32_t FittedWidth(int32_t col);
  // The width of the column's longest text; 0 for a plot column.
  int32_t WidestTextOfColumn(int32_t col, platform::TCanvas& canvas);
  static constexpr int32_t kWidestFittedColumn = 8;
  const datamodel::TQMBaseDataClass* fFittedList = nullptr;
  int32_t fFittedEntries = -1;
  // By real column; 0 where the data sets no width. None until measured.
  std::optional<std::vector<int32_t>> fFittedWidths;
  // The canvas the sizes are measured on, made when first needed.
  platform::TCanvas& MeasuringCanvas() const;
  mutable std::unique_ptr<platform::TImage> fMeasuringImage;
  platform::TFont fSingleLineFont;
  mutable std::optional<int32_t> fSingleLineHeight;
  bool FAutoResizing = false;
  // False, telling nothing, when the cell is not a data cell of a list.
  bool ReportCellOnStatusBar(int32_t ACol, int32_t ARow, bool work_ended = false);
  TCellFormatContext FormatContext() const;
  void GridMouseDown(platform::TMouseButton button, platform::TShiftState shift, int32_t x, int32_t y);
  // A drag from a data cell that moved far enough drops at (x, y) when the
  // owner lets it.
  void DropDraggedRows(int32_t x, int32_t y);

  // Painting helpers (list_grid_paint.cpp).
  void PaintFixedCell(platform::TCanvas& canvas, const platform::TRect& rect, int32_t ACol, int32_t dr);
  void DrawRowMarkers(platform::TCanvas& canvas, const platform::TRect& rect) const;
  void DrawTextPieces(platform::TCanvas& canvas, const platform::TRect& rect, bool highlighted,
                      const TGridCellRec& rec, int32_t x);
  // A caption, or the text of a column that wraps, wider than its cell, on
  // as many lines as the cell holds.
  void DrawWrappedText(platform::TCanvas& canvas, const platform::TRect& rect, const TGridCellRec& rec, int32_t m);
  // A concordance-line cell, through DrawTextForGrid; a taller cell first
  // asks the owner for a longer context that still fits.
  void DrawConcordanceLine(platform::TCanvas& canvas, const platform::TRect& rect, bool highlighted,
                           TGridCellRec& rec, int32_t ACol, int32_t dr);
  platform::TRect DrawConcLineOf(platform::TCanvas& canvas, const platform::TRect& rect, bool highlighted,
                                 const TGridCellRec& rec);

  // Commands and keys.
  void Refresh() { InvalidateGrid(); }
  void ColumnHelp();
  void DeleteOrRestoreRow(bool deleting);
  void TypeIntoBox(uint16_t Key);
  // Empties the type-in box when the key starts a new search.
  void StartNewSearchWhenDue();
  void TellColumnCannotBeEdited(int32_t c);
  bool HandleGridKey(uint16_t key, platform::TShiftState shift);
  bool fHandling_Message = false;
  TKeyPressMode fKeyPressMode = TKeyPressMode::typing_in;
  // When the last key typed to find was made and handled; none before the
  // first, and after a click.
  std::optional<platform::TKeyTimes> fLastTypedToFind;

  int32_t fPreferredLinesPerRow = 1;
  int32_t fHorizontalConcDisplacement = 0;
  bool fRightToLeft = false;
  platform::list_type fCurrentListType = platform::list_type::KeyWords;
  grid_alternatives fKindOfDisplay = 0;
  TQMoutput fOutputMode = TQMoutput::Screen;
  platform::fixed_lang_details_rec32 flanguage;
  std::vector<std::u16string> header_strings;
  std::vector<std::u16string> last_header_strings;

  platform::TGridCoord FCurrent;
  platform::TGridCoord FCurrentTopLeft;
  std::vector<int32_t> FAllColWidths;
  std::vector<int32_t> FAllRowHeights;
};

}  // namespace qm::views
