// Ranges: walking their cells to set values and formats, merging, borders.
#include "xlswriter/xls_range.h"

#include <algorithm>

#include "platform/rt/utf.h"
#include "xlswriter/xls_cell_ref.h"
#include "xlswriter/xls_cells.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_format.h"
#include "xlswriter/xls_sheet.h"
#include "xlswriter/xls_sheet_name.h"

namespace qm::xlswriter {

// Carries values, formats, merging and borders from a range to the cells of its rectangles. Value
// and format setters go through ForEachCell, which hands cells to an action; borders use
// ForEachRectCell directly, because they need the rectangle to tell where its edges are. Cells,
// sibling names and the palette are reached through FSheet, which the range does not own, so the
// sheet must outlive it.
TRange::TRange(TSheet* ASheet) : FSheet(ASheet) {}

// The new range belongs to the caller and is not in the sheet's list; TRanges::AddFromA1Ref is
// what puts it there.
std::unique_ptr<TRange> TRange::CreateFromA1Ref(TSheet* ASheet, std::string_view ARangeA1Ref) {
  auto Range = std::make_unique<TRange>(ASheet);
  Range->AddRangeRects(*A1RefToRangeRects(ARangeA1Ref));
  return Range;
}

namespace {

// Every code unit above 0x7F counts as a letter, so accented letters and both halves of a
// surrogate pair pass.
bool IsNameLetter(char16_t C) {
  return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') || C > 0x7F;
}

bool IsDigit(char16_t C) { return C >= u'0' && C <= u'9'; }

// "R", "C", "R1", "C12", "R1C1", "r2c": the row-and-column form of a
// reference, in either case.
bool IsRowColumnReference(std::u16string_view AName) {
  std::size_t At = 0;
  // Takes one letter in either case and the digits after it, if there are some. When the letter is
  // absent, At does not move, so the next part is tried at the same place.
  const auto Part = [&](char16_t Letter) {
    if (At >= AName.size() || (AName[At] != Letter && AName[At] != Letter + (u'a' - u'A'))) return false;
    ++At;
    while (At < AName.size() && IsDigit(AName[At])) ++At;
    return true;
  };
  // Both parts run before the test below. Called inside its ||, the column part would be skipped
  // once a row was found, and "R1C1" would stop after "R1".
  const bool Row = Part(u'R');
  const bool Column = Part(u'C');
  // The whole name must be used up: "R1C1" ends at 4 of 4 and is a reference, while "Rate" stops
  // at 1 of 4 and is not.
  return (Row || Column) && At == AName.size();
}

}  // namespace

bool IsValidRangeName(std::u16string_view AName) {
  if (AName.empty()) return false;
  if (!IsNameLetter(AName[0]) && AName[0] != u'_' && AName[0] != u'\\') return false;
  for (char16_t C : AName)
    if (!IsNameLetter(C) && !IsDigit(C) && C != u'_' && C != u'.' && C != u'\\') return false;
  TCellCoord Coord;
  // Narrowing keeps only the low byte, so this text is used only when AllAscii holds. Otherwise
  // U+0141 followed by "1" would turn into "A1" and be refused as a cell reference.
  const std::string Ascii(AName.begin(), AName.end());
  const bool AllAscii = std::all_of(AName.begin(), AName.end(), [](char16_t C) { return C < 0x80; });
  return !(AllAscii && ParseCellRef(Ascii, Coord)) && !IsRowColumnReference(AName);
}

void TRange::SetName(const std::u16string& Value) {
  // Passing this as the exception lets a range keep its own name or change just its letter case.
  // An empty name skips both checks, so many ranges can be unnamed.
  const bool Taken = !Value.empty() && FSheet->Ranges().FindByName(Value, this) != nullptr;
  if (Taken || (!Value.empty() && !IsValidRangeName(Value)))
    throw EXLSError::CreateFmt(TXLSErrorCode::EXLS_INVALIDNAME, platform::Utf16ToUtf8(Value));
  // Reached only after both checks, so a refused name leaves the old one in place.
  FName = Value;
}

// Goes through the rectangles in list order, row by row, with both bounds included. A cell that
// lies in two rectangles is visited twice, and a rectangle whose ends are reversed yields no
// cells.
void TRange::ForEachRectCell(
    const std::function<void(const TRangeRect&, uint16_t, uint8_t)>& Action) {
  for (int Ind = 0; Ind < RectsCount(); ++Ind) {
    const TRangeRect Rect = this->Rect(Ind);
    // The counters are wider than the cell coordinates on purpose: a uint8_t column could never
    // pass a ColumnTo of 255, nor a uint16_t row a RowTo of 65535, and the loop would not end.
    for (int32_t Row = Rect.RowFrom; Row <= Rect.RowTo; ++Row)
      for (int32_t Column = Rect.ColumnFrom; Column <= Rect.ColumnTo; ++Column)
        Action(Rect, static_cast<uint16_t>(Row), static_cast<uint8_t>(Column));
  }
}

void TRange::ForEachCell(const TCellAction& Action, bool FirstOnlyWhenMerged) {
  TCells& Cells = FSheet->Cells();
  if (FirstOnlyWhenMerged && FMerged) {
    // A range can be marked merged while it has no rectangles, and then there is no Rect(0) to
    // read.
    if (Empty()) return;
    const TRangeRect& First = Rect(0);
    // A reversed rectangle has no first cell, in line with what the full walk does.
    if (First.RowFrom <= First.RowTo && First.ColumnFrom <= First.ColumnTo)
      Action(Cells.ItemAt({First.RowFrom, First.ColumnFrom}));
    return;
  }
  ForEachRectCell([&](const TRangeRect&, uint16_t Row, uint8_t Column) {
    Action(Cells.ItemAt({Row, Column}));
  });
}

// Covers the hidden cells of a merged range too. The range keeps its name, rectangles and merged
// flag.
void TRange::Clear() {
  ForEachCell([](TCell& Cell) { Cell.Clear(); });
}

// The order against MergeCells matters: a value set before merging fills every cell, while one set
// afterwards reaches only the first.
void TRange::SetValue(const TCellValue& V) {
  ForEachCell([&](TCell& Cell) { Cell.SetValue(V); }, true);
}
void TRange::SetFormula(const std::string& Value) {
  ForEachCell([&](TCell& Cell) { Cell.SetFormula(Value); }, true);
}
void TRange::SetHyperlink(const std::u16string& Value) {
  ForEachCell([&](TCell& Cell) { Cell.SetHyperlink(Value); }, true);
}
void TRange::SetHyperlinkType(TCellHyperlinkType Value) {
  ForEachCell([&](TCell& Cell) { Cell.SetHyperlinkType(Value); }, true);
}

// Each format setter hands the same value to the cell setter of its name.
#define QM_RANGE_FORMAT_SETTER(Setter, Type) \
  void TRange::Setter(Type Value) {          \
    ForEachCell([&](TCell& Cell) { Cell.Setter(Value); }); \
  }
// FirstOnlyWhenMerged stays at its default of false, so formats also reach the covered cells of a
// merged range. A new setter needs a line here, a declaration in TRange and a TCell setter of the
// same name.
QM_RANGE_FORMAT_SETTER(SetFillPatternBGColorIndex, TXLColorIndex)
QM_RANGE_FORMAT_SETTER(SetFillPatternFGColorIndex, TXLColorIndex)
QM_RANGE_FORMAT_SETTER(SetFillPatternBGColorRGB, TColor)
QM_RANGE_FORMAT_SETTER(SetFillPatternFGColorRGB, TColor)
QM_RANGE_FORMAT_SETTER(SetFillPattern, TXLPattern)
QM_RANGE_FORMAT_SETTER(SetHAlign, TCellHAlignment)
QM_RANGE_FORMAT_SETTER(SetVAlign, TCellVAlignment)
QM_RANGE_FORMAT_SETTER(SetWrap, bool)
QM_RANGE_FORMAT_SETTER(SetLocked, bool)
QM_RANGE_FORMAT_SETTER(SetRotation, uint8_t)
QM_RANGE_FORMAT_SETTER(SetIndent, uint8_t)
QM_RANGE_FORMAT_SETTER(SetFormatStringIndex, int32_t)
QM_RANGE_FORMAT_SETTER(SetFontBold, bool)
QM_RANGE_FORMAT_SETTER(SetFontItalic, bool)
QM_RANGE_FORMAT_SETTER(SetFontUnderline, bool)
QM_RANGE_FORMAT_SETTER(SetFontStrikeOut, bool)
QM_RANGE_FORMAT_SETTER(SetFontUnderlineStyle, TXLFontUnderlineStyle)
QM_RANGE_FORMAT_SETTER(SetFontSSStyle, TXLFontSSStyle)
QM_RANGE_FORMAT_SETTER(SetFontName, const std::u16string&)
QM_RANGE_FORMAT_SETTER(SetFontColorIndex, TXLColorIndex)
QM_RANGE_FORMAT_SETTER(SetFontColorRGB, TColor)
QM_RANGE_FORMAT_SETTER(SetFontHeight, uint16_t)
#undef QM_RANGE_FORMAT_SETTER

void TRange::MergeCells() {
  // Setting the flag first does not shorten the walk below, since ForEachCell looks at it only
  // when asked for the first cell.
  FMerged = true;
  ForEachCell([](TCell& Cell) { Cell.SetMerged(true); });
}

void TRange::UnMergeCells() {
  FMerged = false;
  ForEachCell([](TCell& Cell) { Cell.SetMerged(false); });
}

// Each rectangle is outlined on its own, so two that touch also get lines along their common side.
void TRange::BordersOutline(TXLColorIndex AColorIndex, TXLBorderStyle AStyle) {
  TCells& Cells = FSheet->Cells();
  ForEachRectCell([&](const TRangeRect& Rect, uint16_t Row, uint8_t Column) {
    auto Cell = Cells.GetItem(Row, Column);
    auto SetEdge = [&](TCellBorderIndex Edge) {
      Cell->SetBorderStyle(Edge, AStyle);
      Cell->SetBorderColorIndex(Edge, AColorIndex);
    };
    // The four tests are independent, so a corner gets two edges. In rows 2..4 and columns 1..3,
    // cell (2, 1) gets top and left, and (3, 2) gets none.
    if (Row == Rect.RowFrom) SetEdge(TCellBorderIndex::xlBorderTop);
    if (Row == Rect.RowTo) SetEdge(TCellBorderIndex::xlBorderBottom);
    if (Column == Rect.ColumnFrom) SetEdge(TCellBorderIndex::xlBorderLeft);
    if (Column == Rect.ColumnTo) SetEdge(TCellBorderIndex::xlBorderRight);
  });
}

void TRange::BordersOutlineRGB(TColor AColorRGB, TXLBorderStyle AStyle) {
  BordersOutline(NearestColorIndex(AColorRGB), AStyle);
}

void TRange::BordersEdge(TXLColorIndex AColorIndex, TXLBorderStyle AStyle,
                         TCellBorderIndex Edge) {
  // xlBorderAll matches none of the edge tests below, so without this branch nothing would be
  // drawn.
  if (Edge == TCellBorderIndex::xlBorderAll) {
    BordersOutline(AColorIndex, AStyle);
    return;
  }
  TCells& Cells = FSheet->Cells();
  ForEachRectCell([&](const TRangeRect& Rect, uint16_t Row, uint8_t Column) {
    const bool OnEdge = (Edge == TCellBorderIndex::xlBorderLeft && Column == Rect.ColumnFrom) ||
                        (Edge == TCellBorderIndex::xlBorderRight && Column == Rect.ColumnTo) ||
                        (Edge == TCellBorderIndex::xlBorderTop && Row == Rect.RowFrom) ||
                        (Edge == TCellBorderIndex::xlBorderBottom && Row == Rect.RowTo);
    // Leaving before GetItem means only cells on the chosen edge are fetched, whereas
    // BordersOutline fetches the inner ones as well.
    if (!OnEdge) return;
    auto Cell = Cells.GetItem(Row, Column);
    Cell->SetBorderStyle(Edge, AStyle);
    Cell->SetBorderColorIndex(Edge, AColorIndex);
  });
}

void TRange::BordersEdgeRGB(TColor AColorRGB, TXLBorderStyle AStyle, TCellBorderIndex Edge) {
  BordersEdge(NearestColorIndex(AColorRGB), AStyle, Edge);
}

// Matches against the workbook's palette as it stands at the call. The border setters then store
// the index, not the RGB value.
TXLColorIndex TRange::NearestColorIndex(TColor AColorRGB) const {
  return FSheet->Cells().CommonWorkbookCellData()->Palette->ColorToXLSColorIndex(AColorRGB);
}

void TRange::Assign(const TRange& ASource) {
  FName = ASource.FName;
  // Only the range's flag is copied. Value setters on this range now stop at its first cell, but
  // its cells are not marked merged until MergeCells runs.
  FMerged = ASource.FMerged;
  AddRangeRects(ASource);
}

// The list being const does not extend to its ranges: the reference returned can be used to change
// one.
TRange& TRanges::GetItem(int Index) const {
  if (Index < 0 || Index >= RangesCount()) throw EListError(Index);
  return *FItems[static_cast<size_t>(Index)];
}

// Returns the first match in the order added. AExcept is compared by address, not by name.
const TRange* TRanges::FindByName(std::u16string_view AName, const TRange* AExcept) const {
  for (const auto& Range : FItems)
    if (Range.get() != AExcept && SameNameIgnoringCase(Range->Name(), AName)) return Range.get();
  return nullptr;
}

// The list holds pointers, so the reference returned stays valid when later additions make the
// vector grow.
TRange& TRanges::Add() {
  FItems.push_back(std::make_unique<TRange>(FSheet));
  return *FItems.back();
}

TRange& TRanges::AddFromA1Ref(std::string_view ARangeA1Ref) {
  // The reference is parsed before anything is appended, so a malformed one throws and leaves the
  // list as it was.
  FItems.push_back(TRange::CreateFromA1Ref(FSheet, ARangeA1Ref));
  return *FItems.back();
}

}  // namespace qm::xlswriter
