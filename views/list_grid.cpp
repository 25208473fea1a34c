// The list grid's binding to a list, its rows, its display records, header
// lines and their merged cells, output mode, the status-bar report of the
// current cell and the mouse.
#include "views/list_grid.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "datamodel/standard_headings.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/services/message_numbers.h"
#include "platform/text/decimal_text.h"
#include "platform/ui/canvas.h"
#include "views/input_query.h"

namespace qm::views {

using datamodel::TQMBaseDataClass;
using platform::list_type;

namespace {

// A file-names list wider than this shows only its standard columns.
constexpr int32_t kMostFileNameColumns = 10;
constexpr uint32_t kHeaderLineBackground = 0xFFFF00;
// The second number of a merge's answer that splits the line's cells.
constexpr int32_t kSplit = -1;

// A whole number, perhaps negative, between blanks; nothing for any other
// text.
std::optional<int32_t> WholeNumber(std::u16string_view text) {
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  int32_t value = 0;
  if (!platform::ParsedDecimalInteger(text, value)) return std::nullopt;
  return value;
}

// The two whole numbers of "a,b"; nothing for any other answer.
std::optional<std::pair<int32_t, int32_t>> TwoNumbers(std::u16string_view answer) {
  // The first comma divides the answer, and blanks around either number are dropped: " 2 , -1 "
  // gives 2 and -1.
  const std::size_t comma = answer.find(u',');
  if (comma == std::u16string_view::npos) return std::nullopt;
  const std::optional<int32_t> first = WholeNumber(answer.substr(0, comma));
  const std::optional<int32_t> second = WholeNumber(answer.substr(comma + 1));
  if (!first || !second) return std::nullopt;
  return std::pair{*first, *second};
}

}  // namespace

// LOGPIXELSX is the number of pixels in a logical inch, so the minimum for the first column
// follows the screen's resolution.
TQMGvStringGrid::TQMGvStringGrid() : _MinimumColumn1Width(platform::GetDeviceCaps(platform::TDeviceCap::LOGPIXELSX)) {
  SetFixedCols(1);
  SetFixedRows(1);
  DisjunctRowSelect = true;
  OnMouseDown = [this](platform::TMouseButton button, platform::TShiftState shift, int32_t x, int32_t y) {
    GridMouseDown(button, shift, x, y);
  };
  // Only the left button finishes a drag, but letting go of any button clears the selection. The
  // drop comes first, so its handlers run while the selection still stands.
  OnMouseUp = [this](platform::TMouseButton button, platform::TShiftState, int32_t x, int32_t y) {
    if (button == platform::TMouseButton::mbLeft) DropDraggedRows(x, y);
    ClearSelection();
  };
  FixedFont = Font;
  SetPreferredLinesPerRow(1);
  const TMyCanvasColourRec line_colours = TheGridDefaultColours();
  DrawTextForGrid.SetBaseColour(line_colours.text);
  DrawTextForGrid.SetBaseBackground(line_colours.background);
  DrawTextForGrid.SetHighlightColour(line_colours.highlight_text);
  DrawTextForGrid.SetHighlightBackground(line_colours.highlight_background);
  SetMessageHandler(platform::QM_GRID_COMMAND, [this](platform::TMessage& message) { HandleCommandMessage(message); });
}

// Binds the grid to a list, or to none when aQMList is null, in a single update: columns and
// headings first, then rows, then the fitting to the data. The grid keeps using the list through
// CurrentQMList afterwards, so the list must live as long as it is bound.
void TQMGvStringGrid::MatchGridToListType(list_type aList_type, grid_alternatives aKindOfDisplay,
                                          TQMBaseDataClass* aQMList) {
  // The list's own count unless the owner answers (and keeps answering
  // through every later binding).
  if (!On_GetSaveAsCharacters) {
    On_GetSaveAsCharacters = [](TQMGvStringGrid& Sender) {
      return Sender.CurrentQMList ? Sender.CurrentQMList->SaveAsCharacters() : 60;
    };
  }
  fCurrentListType = aList_type;
  fKindOfDisplay = aKindOfDisplay;
  CurrentQMList = aQMList;
  BeginUpdate();
  const int32_t standard = datamodel::OfficialStandardNOfHeaders(aList_type);
  const int32_t own = aQMList ? aQMList->GridHeadings().Count() : 0;
  // The larger count wins: 5 standard headings and 7 of the list's own give 7 columns.
  int32_t columns = std::max(standard, own);
  SetColCount(columns);
  ResetColumnOrder();
  // columns is reset along with the grid's column count, because the loop over the widths below
  // takes its limit from it.
  if (aList_type == list_type::FileNames && ColCount() > kMostFileNameColumns) {
    grid_headers = datamodel::StandardGridHeadings(aList_type);
    columns = standard;
    SetColCount(standard);
  } else {
    grid_headers = GetGridHeaders(aList_type, aQMList);
  }
  // The headings can be fewer than the columns, when the list has fewer of its own than the
  // standard number; the smaller count keeps the index inside grid_headers.
  const int32_t sized = std::min<int32_t>(columns, static_cast<int32_t>(grid_headers.size()));
  for (int32_t i = 0; i < sized; ++i) {
    // The first column gets at least half a logical inch: at 96 pixels to the inch a width of 30
    // becomes 48.
    if (i == 0) grid_headers[0].width = std::max<int16_t>(grid_headers[0].width, _MinimumColumn1Width / 2);
    SetColWidths(i, grid_headers[static_cast<std::size_t>(i)].width);
  }
  WidenColumnsToTheirHeadings();
  const int32_t entries = aQMList ? aQMList->Count() : 0;
  const int32_t overall = aQMList ? aQMList->OverallCount() : 0;
  // The rows are the overall rows, the entries and one heading row: 2 overall rows and 10 entries
  // make 13.
  SetRowCount(overall + entries + 1);
  // With no entries no row is fixed, which ShowTotalEntriesandSetRowAndColTo1 takes as the sign to
  // leave the focus alone.
  SetFixedRows(entries > 0 ? 1 : 0);
  FitColumnsToTheirData();
  LetThePlotColumnFill();
  // The heading row is made anew, and two lines tall again.
  RecomputeRowHeights();
  EndUpdate();
}

datamodel::TGrid_header_array TQMGvStringGrid::GetGridHeaders(list_type aList_type,
                                                             const TQMBaseDataClass* aQMList) const {
  if (aQMList == nullptr) return datamodel::StandardGridHeadings(aList_type);
  datamodel::TGrid_header_array headings;
  // This is a copy, so what is computed into the list's headings later does not reach grid_headers
  // until the next binding.
  aQMList->GridHeadings().CopyToArray(headings, _MinimumColumn1Width);
  return headings;
}

bool TQMGvStringGrid::GridDataHasIndex() const {
  return CurrentQMList != nullptr && CurrentQMList->DataHasAssociatedIndexData();
}

// Header lines get negative numbers and the heading row gets 0: with two header lines, grid rows
// 0, 1, 2 and 3 become -1, -2, 0 and 1. HeaderLineDataRec turns the negative numbers back into
// line indexes.
int32_t TQMGvStringGrid::GridRowToDataRow(int32_t r) const {
  const int32_t lines = static_cast<int32_t>(header_strings.size());
  return r < lines ? -(r + 1) : r - lines;
}

int32_t TQMGvStringGrid::RowToQMBaseListRow() const {
  return Row() - static_cast<int32_t>(header_strings.size()) - FixedRows();
}

int32_t TQMGvStringGrid::RowOfEntry(int32_t entry) const {
  // Without a list the entry number itself serves as the data row.
  const int32_t data_row = CurrentQMList != nullptr ? CurrentQMList->DataRowOfEntry(entry) : entry;
  return static_cast<int32_t>(header_strings.size()) + FixedRows() + data_row;
}

// Two or more marked rows take precedence over the selection; a single marked row does not.
// Otherwise the list works out the rows from the separately picked ones and the selection
// rectangle. The caller owns the result, which is empty when no list is bound.
std::unique_ptr<platform::TQMLongintList> TQMGvStringGrid::GetSelectedRowsAsList() const {
  if (CurrentQMList == nullptr) return std::make_unique<platform::TQMLongintList>();
  if (CurrentQMList->MarcacoesExistentes >= 2)
    return std::make_unique<platform::TQMLongintList>(CurrentQMList->QMLongintListOfMarkedRows());
  platform::TQMLongintList picked;
  for (int32_t row : DisjunctRows()) picked.AddOne(row);
  const platform::TGridRect s = Selection();
  return CurrentQMList->CopyOfTheSelectedRows(picked, datamodel::TGridRect{s.Left, s.Top, s.Right, s.Bottom},
                                              fKindOfDisplay);
}

void TQMGvStringGrid::SelectACell(int32_t ACol, int32_t ARow) {
  if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount()) return;
  BeginUpdate();
  FocusCell(ACol, ARow, false);
  EndUpdate();
}

void TQMGvStringGrid::ShowTotalEntriesandSetRowAndColTo1() {
  if (!Visible || FixedRows() == 0) return;
  FocusCell(FixedCols(), FixedRows(), false);
  SetFocus();
}

// GetADrawgridDataRec asks this first and answers with an empty record when it is false, so a busy
// list is not read for cells.
bool TQMGvStringGrid::ShowsData() const {
  return !platform::Global_Busy_Dont_Show_Data && CurrentQMList != nullptr && !CurrentQMList->ListBusy();
}

TGridCellRec TQMGvStringGrid::GetADrawgridDataRec(int32_t ACol, int32_t ARow, bool textonly) {
  if (!ShowsData()) return {};
  TGridCellRec rec(CurrentQMList->DrawgridDataRec(ACol, ARow, fKindOfDisplay, textonly));
  // Column 0 never counts as the sorted one. The flag is set before On_DataTweak, so the handler
  // finds it in the record.
  rec.sorted_column = rec.cell_column > 0 && rec.cell_column == CurrentQMList->current_sort_column;
  if (On_DataTweak) On_DataTweak(*this, rec.cell_column, ARow, fKindOfDisplay, textonly, rec);
  return rec;
}

// Builds the text in the order the status bar report uses too: fetch the record as text only,
// format it, then join prefix, text and suffix. Header lines skip the formatting.
std::u16string TQMGvStringGrid::ShownCellText(int32_t ACol, int32_t ARow) {
  const int32_t dr = GridRowToDataRow(ARow);
  if (dr < 0) return HeaderLineDataRec(ACol, dr).text;
  TGridCellRec rec = GetADrawgridDataRec(ACol, dr, true);
  DecimalFormatIt(rec, ACol, dr);
  return rec.prefix + rec.text + rec.suffix;
}

TGridCellRec TQMGvStringGrid::HeaderLineDataRec(int32_t ACol, int32_t ARow) const {
  TGridCellRec rec;
  const int32_t line = -ARow - 1;
  if (ACol == 1 && line >= 0 && line < static_cast<int32_t>(header_strings.size())) {
    rec.text = header_strings[static_cast<std::size_t>(line)];
    rec.back_colour = static_cast<datamodel::TColor>(kHeaderLineBackground);
    rec.alignment = kAlignCentred;
  }
  return rec;
}

TCellFormatContext TQMGvStringGrid::FormatContext() const {
  TCellFormatContext context;
  context.separating_thousands = separating_thousands;
  context.doing_excel = DoingExcel;
  context.lcid = static_cast<uint32_t>(flanguage.LCID());
  context.fixed_rows = FixedRows();
  context.for_statusbar = DataIsForStatusbar;
  // The handlers take a grid they may change, while this method is const. The lambdas below hold a
  // reference to the grid, so the context must not outlive it.
  auto& self = const_cast<TQMGvStringGrid&>(*this);
  if (On_GetPlotDataAsString)
    context.plot_data_as_string = [&self](const TGridCellRec& rec) {
      return self.On_GetPlotDataAsString(self, rec);
    };
  if (On_GetTimeLineDataAsString)
    context.timeline_data_as_string = [&self](const TGridCellRec& rec) {
      return self.On_GetTimeLineDataAsString(self, rec);
    };
  return context;
}

void TQMGvStringGrid::DecimalFormatIt(TGridCellRec& aData, int32_t /*ACol*/, int32_t ARow) {
  views::DecimalFormatIt(aData, ARow, FormatContext());
}

void TQMGvStringGrid::SetOutputMode(TQMoutput value) {
  fOutputMode = value;
  // The mode reaches only the list bound at this moment; MatchGridToListType does not pass it on.
  if (CurrentQMList) CurrentQMList->OutputMode = static_cast<int32_t>(value);
}

void TQMGvStringGrid::SetHeaderStrings(const std::vector<std::u16string>& h) {
  header_strings = h;
  // The extra row in both counts below is the heading row, which stays fixed under the header
  // lines.
  const int32_t lines = static_cast<int32_t>(h.size());
  const int32_t entries = CurrentQMList ? CurrentQMList->Count() : 0;
  SetRowCount(lines + entries + 1);
  SetFixedRows(lines + 1);
}

void TQMGvStringGrid::ShowOrHideHeaderStrings(bool hiding) {
  if (hiding && HeadersShowing()) {
    // Saved before SetHeaderStrings empties header_strings, so that showing the lines again can
    // bring them back.
    last_header_strings = header_strings;
    SetHeaderStrings({});
  } else {
    SetHeaderStrings(last_header_strings);
  }
}

// Header lines whose text runs across several columns.
bool TQMGvStringGrid::OfferToMergeCells() {
  if (header_strings.empty()) return false;
  std::u16string answer = u"1,4";
  if (!InputQuery(platform::ResourceText("_QMMergeHeaderColumns"),
                  platform::FormatResource("_QMChooseHeaderRowAndColumnsToMerge", {int64_t{1}}), answer))
    return false;
  const std::optional<std::pair<int32_t, int32_t>> numbers = TwoNumbers(answer);
  if (!numbers) return false;
  if (numbers->first < 1 || numbers->first > static_cast<int32_t>(header_strings.size())) return false;
  // Header lines fill the grid's first rows, so the line index counted from 0 is also the grid row
  // used below.
  const int32_t line = numbers->first - 1;
  if (numbers->second == kSplit) {
    // Looked up before the split, because the answer tells whether there was a merge to undo.
    const bool merged = MergedArea(1, line).has_value();
    SplitCellsOfRow(line);
    return merged;
  }
  return MergeCells(1, line, numbers->second, 1);
}

int32_t TQMGvStringGrid::EntriesShown() const {
  if (CurrentQMList == nullptr || CurrentQMList->Count() == 0) return 0;
  return RowCount() - FixedRows();
}

bool TQMGvStringGrid::SelectCell(int32_t col, int32_t row) {
  const bool allowed = TDrawGrid::SelectCell(col, row);
  // The cell is passed on explicitly, since Col() and Row() may still name the one being left. It
  // is reported whether or not the selection is allowed.
  ReportCellOnStatusBar(col, row);
  return allowed;
}

void TQMGvStringGrid::ReportCurrentCell() {
  if (!On_StatusbarMessage || CurrentQMList == nullptr) return;
  // With no row below the fixed ones there is no cell to describe, so zeros and an empty text
  // replace the last report.
  if (RowCount() <= FixedRows()) {
    On_StatusbarMessage(*this, 0, 0, u"", kStatusCellText);
    return;
  }
  ReportCellOnStatusBar(Col(), Row());
}

void TQMGvStringGrid::ReportWorkEnded() {
  // When the current cell can be reported, that call sends the progress message itself. The line
  // below serves the other case, with row 0 and the number of entries.
  if (!On_StatusbarMessage || ReportCellOnStatusBar(Col(), Row(), true)) return;
  On_StatusbarMessage(*this, 0, CurrentQMList != nullptr ? EntriesShown() : 0, u"", kStatusProgress);
}

// Answers true only when a report was sent; a cell outside the data is refused, which
// ReportWorkEnded relies on.
bool TQMGvStringGrid::ReportCellOnStatusBar(int32_t ACol, int32_t ARow, bool work_ended) {
  if (!On_StatusbarMessage || CurrentQMList == nullptr) return false;
  const int32_t first_data_row = static_cast<int32_t>(header_strings.size()) + FixedRows();
  if (ACol < FixedCols() || ACol >= ColCount() || ARow < first_data_row || ARow >= RowCount()) return false;
  // The user may have moved columns, so the displayed position is translated into the list's
  // column before the record is fetched.
  const int32_t column = ColumnAtPosition(ACol);
  const int32_t list_row = GridRowToDataRow(ARow);
  // FormatContext hands this flag to the formatting. It covers just the fetch and the formatting
  // and is off again before the status bar handler is called.
  DataIsForStatusbar = true;
  TGridCellRec rec = GetADrawgridDataRec(column, list_row, true);
  DecimalFormatIt(rec, column, list_row);
  DataIsForStatusbar = false;
  const int32_t total = EntriesShown();
  // With one fixed row and no header lines, grid row 1 is list row 1 and is shown as 1 + 1 - 1 =
  // 1, so entries count from 1 as the total does.
  const int32_t row_shown = list_row + 1 - FixedRows();
  const std::u16string info = rec.prefix + rec.text + rec.suffix;
  // Progress goes first with an empty text and the cell's text goes last, with the joined entry
  // between them when there is one.
  if (work_ended) On_StatusbarMessage(*this, row_shown, total, u"", kStatusProgress);
  if (rec.has_joined) On_StatusbarMessage(*this, row_shown, total, info, kStatusJoinedEntry);
  On_StatusbarMessage(*this, row_shown, total, info, kStatusCellText);
  return true;
}

void TQMGvStringGrid::GridMouseDown(platform::TMouseButton button, platform::TShiftState shift, int32_t x, int32_t y) {
  // A press of any button ends the search by typing, so the next key starts a new one.
  fLastTypedToFind.reset();
  if (button != platform::TMouseButton::mbLeft) return;
  const platform::TGridCoord cell = MouseToCell(x, y);
  if (cell.X < 0 || cell.Y < 0) return;
  const bool fixed = cell.X < FixedCols() || cell.Y < FixedRows();
  if (fixed) {
    // Ctrl and a click in the first column marks a row, but not in the fixed rows at the top. The
    // row is made current before the handler runs, and the handler receives the list's row number,
    // not the grid's.
    if (cell.X == 0 && cell.Y >= FixedRows() && (shift & platform::ssCtrl) && On_MarkOrUnmark) {
      SetRow(cell.Y);
      On_MarkOrUnmark(*this, GridRowToDataRow(cell.Y), true);
    }
    InvalidateGrid();
  } else if (On_JoinOrUnjoin) {
    // A drag from one row onto another may join them.
    drag_row = cell.Y;
    drag_col = cell.X;
    // Kept so that DropDraggedRows can measure how far the pointer went and tell a drag from a
    // click.
    fDragStart = {x, y};
  }
}

void TQMGvStringGrid::DropDraggedRows(int32_t x, int32_t y) {
  // Moving kDragThreshold pixels along either axis is enough; a smaller movement counts as a click
  // and drops nothing.
  const bool dragged = drag_row >= 0 && (std::abs(x - fDragStart.X) >= kDragThreshold ||
                                         std::abs(y - fDragStart.Y) >= kDragThreshold);
  // Both handlers must be set, and On_DragDrop runs only after On_DragOver has accepted the
  // position.
  if (dragged && On_DragOver && On_DragDrop && On_DragOver(*this, this, x, y)) On_DragDrop(*this, this, x, y);
  // Reset only after the handlers, which can still read the row and column the drag began in. It
  // happens whether or not anything was dropped, so the next release starts with no drag pending.
  drag_row = -1;
  drag_col = -1;
}

}  // namespace qm::views
