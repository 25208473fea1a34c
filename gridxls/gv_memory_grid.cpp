// TGvMemoryGrid: cells, looks and sizes kept in maps; typed values are
// kept as the texts a grid shows for them.
#include "gridxls/gv_memory_grid.h"

#include <cmath>

#include "gridxls/xls_variant.h"

namespace qm::gridxls {

// Implements a grid held wholly in memory, where only what has been set takes up an entry. Setters
// go through Cell, which creates a missing cell, while getters go through FindCell and answer with
// defaults when there is none. Column widths, row heights and node levels follow the same pattern
// in maps of their own. Pictures and other graphics are kept apart from the cells, and
// GetCellGraphic decides between them.
TGvMemoryGrid::TGvMemoryGrid(int32_t Cols, int32_t Rows, int32_t FixedCols, int32_t FixedRows)
    : FCols(Cols), FRows(Rows), FFixedCols(FixedCols), FFixedRows(FixedRows) {}

// Creates a default cell on first use, so even a call that changes nothing leaves an entry behind.
// Use FindCell to look without creating.
TGvMemoryCell& TGvMemoryGrid::Cell(int32_t Col, int32_t Row) { return FCells[{Col, Row}]; }

// Returns null for a cell that was never created; callers must test for it.
const TGvMemoryCell* TGvMemoryGrid::FindCell(int32_t Col, int32_t Row) const {
  const auto found = FCells.find({Col, Row});
  return found == FCells.end() ? nullptr : &found->second;
}

// Walks the real columns and counts the visible ones until number Col is reached. With 5 columns
// and column 1 hidden, Col 1 gives 2. A Col past the last visible column is shifted by the number
// of hidden ones, so Col 4 gives 5.
int32_t TGvMemoryGrid::RealColIndex(int32_t Col) const {
  int32_t real = 0;
  for (int32_t visible = -1; real < FCols; ++real)
    if (!IsHiddenColumn(real) && ++visible == Col) return real;
  return Col + NumHiddenColumns();
}

// Takes the real index, hidden columns included, not the visible one that RealColIndex starts
// from.
int32_t TGvMemoryGrid::GetAllColWidths(int32_t RealCol) const {
  const auto found = FColWidths.find(RealCol);
  return found == FColWidths.end() ? FDefColWidth : found->second;
}

int32_t TGvMemoryGrid::GetRowHeights(int32_t Row) const {
  const auto found = FRowHeights.find(Row);
  return found == FRowHeights.end() ? FDefRowHeight : found->second;
}

std::optional<TCellProperties> TGvMemoryGrid::GetGridObject(int32_t Col, int32_t Row) const {
  const TGvMemoryCell* cell = FindCell(Col, Row);
  if (cell == nullptr || !cell->Merged) return std::nullopt;
  return cell->Merge;
}

std::u16string TGvMemoryGrid::GetWideCells(int32_t Col, int32_t Row) const {
  const TGvMemoryCell* cell = FindCell(Col, Row);
  return cell == nullptr ? std::u16string() : cell->Text;
}

bool TGvMemoryGrid::GetReadOnly(int32_t Col, int32_t Row) const {
  const TGvMemoryCell* cell = FindCell(Col, Row);
  return cell != nullptr && cell->ReadOnly;
}

bool TGvMemoryGrid::IsComment(int32_t Col, int32_t Row, std::u16string& Comment) const {
  const TGvMemoryCell* cell = FindCell(Col, Row);
  // An empty comment counts as none, and Comment is then left as the caller had it.
  if (cell == nullptr || cell->Comment.empty()) return false;
  Comment = cell->Comment;
  return true;
}

// Each entry is a pair of level and span. A row that is no node has level -1 here and span 0 in
// GetNodeSpan.
int32_t TGvMemoryGrid::GetNodeLevel(int32_t Row) const {
  const auto found = FNodeLevels.find(Row);
  return found == FNodeLevels.end() ? -1 : found->second.first;
}

int32_t TGvMemoryGrid::GetNodeSpan(int32_t Row) const {
  const auto found = FNodeLevels.find(Row);
  return found == FNodeLevels.end() ? 0 : found->second.second;
}

TGvVisualProperties TGvMemoryGrid::GetVisualProperties(int32_t Col, int32_t Row, bool FixedState) const {
  TGvVisualProperties looks;
  // The grid's colour for fixed or normal cells is only the starting point; a cell's own colour
  // replaces it below, in fixed cells too.
  looks.BrushColor = FixedState ? FFixedColor : Color();
  looks.VAlignment = FVAlignment;
  if (const TGvMemoryCell* cell = FindCell(Col, Row)) {
    // A cell may exist just because it has text, so its Background counts only once OwnProperties
    // is set. Font and alignment are taken from any existing cell.
    if (cell->OwnProperties) looks.BrushColor = cell->Background;
    looks.Font = cell->Font;
    looks.HAlignment = cell->HAlignment;
  }
  return looks;
}

bool TGvMemoryGrid::HasCellProperties(int32_t Col, int32_t Row) const {
  const TGvMemoryCell* cell = FindCell(Col, Row);
  return cell != nullptr && cell->OwnProperties;
}

bool TGvMemoryGrid::IsRotated(int32_t Col, int32_t Row, int32_t& Angle) const {
  const TGvMemoryCell* cell = FindCell(Col, Row);
  if (cell == nullptr || !cell->Rotated) return false;
  Angle = cell->Angle;
  return true;
}

void TGvMemoryGrid::GetCellBorder(int32_t Col, int32_t Row, TGvPen& Pen, uint8_t& Borders) const {
  const TGvMemoryCell* cell = FindCell(Col, Row);
  Borders = cell == nullptr ? uint8_t{cbNone} : cell->Borders;
  // Without a cell Pen keeps the caller's value, so Borders should be checked first.
  if (cell != nullptr) Pen = cell->BorderPen;
}

void TGvMemoryGrid::ClearAll() {
  FCells.clear();
  FRowHeights.clear();
  // Rows and columns without an entry read as the default size again.
  FColWidths.clear();
  FNodes.clear();
  FGraphics.clear();
  FPictures.clear();
}

const TGvCellPicture* TGvMemoryGrid::FindPicture(int32_t Col, int32_t Row) const {
  const auto found = FPictures.find({Col, Row});
  return found == FPictures.end() ? nullptr : &found->second;
}

std::optional<TGvCellGraphic> TGvMemoryGrid::GetCellGraphic(int32_t Col, int32_t Row) const {
  // A created picture hides any other graphic of the same cell, even while its own Graphic is
  // still null.
  if (const TGvCellPicture* picture = FindPicture(Col, Row)) {
    TGvCellGraphic shown;
    shown.Kind = TGvCellGraphicKind::ctPicture;
    shown.Graphic = picture->Graphic;
    shown.HAlignment = picture->HAlignment;
    shown.VAlignment = picture->VAlignment;
    return shown;
  }
  const auto found = FGraphics.find({Col, Row});
  if (found == FGraphics.end()) return std::nullopt;
  return found->second;
}

bool TGvMemoryGrid::GetBitmap(int32_t Index, platform::TBitmap& Bitmap) const {
  if (Index < 0 || Index >= static_cast<int32_t>(FImageList.size())) return false;
  Bitmap = FImageList[static_cast<std::size_t>(Index)];
  return true;
}

TGvCellPicture& TGvMemoryGrid::CreatePicture(int32_t Col, int32_t Row, bool Transparent, int32_t StretchMode,
                                             int32_t Padding, TGvGraphicHAlign HAlignment,
                                             TGvGraphicVAlign VAlignment) {
  TGvCellPicture& picture = FPictures[{Col, Row}];
  // Replaces all settings of a picture already in this cell and drops its graphic; the caller
  // gives the new one through the returned reference.
  picture = {Transparent, StretchMode, Padding, HAlignment, VAlignment, nullptr};
  return picture;
}

void TGvMemoryGrid::SetRowColor(int32_t Row, TGvColor Value) {
  // Creates a cell in every column of the row, hidden ones included, each with a colour of its
  // own.
  for (int32_t c = 0; c < FCols; ++c) SetColors(c, Row, Value);
}

void TGvMemoryGrid::SetRowFontColor(int32_t Row, TGvColor Value) {
  for (int32_t c = 0; c < FCols; ++c) SetFontColors(c, Row, Value);
}

void TGvMemoryGrid::MergeCells(int32_t Col, int32_t Row, int32_t Cols, int32_t Rows) {
  for (int32_t r = Row; r < Row + Rows; ++r)
    for (int32_t c = Col; c < Col + Cols; ++c) {
      TGvMemoryCell& cell = Cell(c, r);
      cell.Merged = true;
      // Each covered cell stores the extra columns and rows, and only the top left one is marked
      // as the base. Merging 3 x 2 cells at (1, 1) stores 2 and 1 in all six, with the mark at (1,
      // 1).
      cell.Merge = {Cols - 1, Rows - 1, c == Col && r == Row};
    }
}

TGvColor TGvMemoryGrid::GetFontColors(int32_t Col, int32_t Row) const {
  const TGvMemoryCell* cell = FindCell(Col, Row);
  return cell == nullptr ? 0 : cell->Font.Color;
}

void TGvMemoryGrid::SetFontColors(int32_t Col, int32_t Row, TGvColor Value) { Cell(Col, Row).Font.Color = Value; }

void TGvMemoryGrid::SetFontSizes(int32_t Col, int32_t Row, int32_t Points) {
  TGvFont& font = Cell(Col, Row).Font;
  // A negative height means character height without internal leading, as in Windows fonts. 10
  // points at 96 pixels per inch are 13.33, stored as -13.
  font.Height = -static_cast<int32_t>(std::lround(Points * font.PixelsPerInch / 72.0));
}

void TGvMemoryGrid::SetFontNames(int32_t Col, int32_t Row, const std::u16string& Name) {
  Cell(Col, Row).Font.Name = Name;
}

void TGvMemoryGrid::SetFontStyles(int32_t Col, int32_t Row, TGvFontStyle Style) { Cell(Col, Row).Font.Style = Style; }

void TGvMemoryGrid::SetColors(int32_t Col, int32_t Row, TGvColor Value) {
  TGvMemoryCell& cell = Cell(Col, Row);
  cell.Background = Value;
  // Without this flag GetVisualProperties would ignore the new background.
  cell.OwnProperties = true;
}

void TGvMemoryGrid::SetRotated(int32_t Col, int32_t Row, int32_t Angle) {
  TGvMemoryCell& cell = Cell(Col, Row);
  // The flag is kept apart from the angle, so a rotation of 0 still counts as set.
  cell.Rotated = true;
  cell.Angle = Angle;
}

void TGvMemoryGrid::SetAlignments(int32_t Col, int32_t Row, TGvHAlignment Value) {
  Cell(Col, Row).HAlignment = Value;
}

// A double holds every 32-bit integer exactly, so nothing is lost on this way.
void TGvMemoryGrid::SetInts(int32_t Col, int32_t Row, int32_t Value) { SetFloats(Col, Row, Value); }

// Only the text is kept; the number's type cannot be read back from the cell.
void TGvMemoryGrid::SetFloats(int32_t Col, int32_t Row, double Value) { Cell(Col, Row).Text = VarToText(Value); }

void TGvMemoryGrid::SetDates(int32_t Col, int32_t Row, double Value) {
  // The TXlsDate wrapper tells VarToText that the number is a date and not a plain value.
  Cell(Col, Row).Text = VarToText(TXlsDate{Value});
}

void TGvMemoryGrid::SetTimes(int32_t Col, int32_t Row, double Value) { SetDates(Col, Row, Value); }

}  // namespace qm::gridxls
