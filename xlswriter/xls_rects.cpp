// Coordinate and rectangle lists, their shift with moved cells, and range
// lists in A1 text.
#include "xlswriter/xls_rects.h"

#include <optional>

#include "xlswriter/xls_cell_ref.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_text.h"

namespace qm::xlswriter {

namespace {

// Keeps ordered lists of cells and rectangles that callers edit by index, and builds such a list
// from A1 text. Access by index goes through CheckIndex, except in DeleteRect, which ignores a bad
// index. InternalShift makes rectangles follow moved or copied cells, working out rows and columns
// separately with ShiftedBounds. ParseRangeList fills a list of its own and hands it over only
// after the last area has parsed; A1RefToRangeRects turns its failure into an exception.
template <class T>
void CheckIndex(const std::vector<T>& AList, int Index) {
  if (Index < 0 || static_cast<size_t>(Index) >= AList.size()) throw EListError(Index);
}


// The bounds of one axis moved by Delta: a start below the sheet is raised
// to its first line, an end past it lowered to its last; the shift fails
// when the start would pass the last line or the end fall before the first.
std::optional<std::pair<int32_t, int32_t>> ShiftedBounds(int32_t AFrom, int32_t ATo,
                                                          int32_t Delta, int32_t ALast) {
  int32_t From = AFrom + Delta;
  int32_t To = ATo + Delta;
  // Raising the start alone shortens the range rather than sliding it: rows 2 to 5 moved by -4
  // give -2 to 1, which becomes 0 to 1.
  if (From < 0) From = 0;
  // The range is wholly off the sheet here: rows 0 to 1 moved by -4 end at -3.
  if (From > ALast || To < 0) return std::nullopt;
  if (To > ALast) To = ALast;
  return std::make_pair(From, To);
}

}  // namespace

// The reference points into the vector, so a later Add or Remove can leave it dangling.
const TCellCoord& TCellCoords::Item(int Index) const {
  CheckIndex(FItems, Index);
  return FItems[static_cast<size_t>(Index)];
}

void TCellCoords::Add(uint16_t Row, uint8_t Column) {
  FItems.push_back(TCellCoord{Row, Column, 0});
}

void TCellCoords::Remove(int Ind) {
  CheckIndex(FItems, Ind);
  FItems.erase(FItems.begin() + Ind);
}

void TCellCoords::AddCellCoords(const TCellCoords& ACellCoords) {
  // A copy first: the source may be this list.
  const std::vector<TCellCoord> Source = ACellCoords.FItems;
  // Add sets the third field to 0, so "$" marks of the source entries are not carried over.
  for (const TCellCoord& Coord : Source) Add(Coord.Row, Coord.Column);
}

void TRangeRects::AddRect(uint16_t ARowFrom, uint16_t ARowTo, uint8_t AColumnFrom,
                          uint8_t AColumnTo) {
  FRects.push_back(TRangeRect{ARowFrom, ARowTo, AColumnFrom, AColumnTo, 0});
}

void TRangeRects::AddRectRec(const TRangeRect& ARect) { FRects.push_back(ARect); }

void TRangeRects::AddRangeRects(const TRangeRects& ARangeRects) {
  // Inserting a vector's own range into itself is undefined behaviour, so the copy is what allows
  // a list to be appended to itself.
  const std::vector<TRangeRect> Source = ARangeRects.FRects;
  FRects.insert(FRects.end(), Source.begin(), Source.end());
}

// Rect throws before the assignment, so ARect keeps its value when the index is bad.
void TRangeRects::GetRect(int Ind, TRangeRect& ARect) const { ARect = Rect(Ind); }

const TRangeRect& TRangeRects::Rect(int Ind) const {
  CheckIndex(FRects, Ind);
  return FRects[static_cast<size_t>(Ind)];
}

// The bounds are stored as given, with no check that a start lies before its end.
void TRangeRects::SetRect(int Ind, uint16_t ARowFrom, uint16_t ARowTo, uint8_t AColumnFrom,
                          uint8_t AColumnTo) {
  CheckIndex(FRects, Ind);
  TRangeRect& Target = FRects[static_cast<size_t>(Ind)];
  Target.RowFrom = ARowFrom;
  Target.RowTo = ARowTo;
  Target.ColumnFrom = AColumnFrom;
  Target.ColumnTo = AColumnTo;
}

void TRangeRects::DeleteRect(int Ind) {
  if (Ind < 0 || static_cast<size_t>(Ind) >= FRects.size()) return;
  FRects.erase(FRects.begin() + Ind);
}

bool TRangeRects::FindRectContainingCellCoord(uint16_t ARow, uint8_t AColumn,
                                              TRangeRect& ARect) const {
  bool Found = false;
  for (const TRangeRect& Candidate : FRects) {
    if (RectContainsCell(ARow, AColumn, Candidate)) {
      // The loop runs on after a match, so a later rectangle overrides an earlier one.
      ARect = Candidate;
      Found = true;
    }
  }
  return Found;
}

void TRangeRects::InternalShift(int32_t ATopRow, int32_t ABottomRow, int32_t ALeftColumn,
                                int32_t ARightColumn, int32_t ADestTopRow,
                                int32_t ADestLeftColumn, bool MoveCells) {
  const int32_t DeltaRow = ADestTopRow - ATopRow;
  const int32_t DeltaColumn = ADestLeftColumn - ALeftColumn;
  // Going backwards keeps the indexes valid: a deletion moves only entries already visited, and
  // copies appended at the end lie above the starting index, so they are not shifted again.
  for (int Ind = RectsCount() - 1; Ind >= 0; --Ind) {
    const TRangeRect Source = FRects[static_cast<size_t>(Ind)];
    if (!RectInsideBlock(Source, ATopRow, ABottomRow, ALeftColumn, ARightColumn)) continue;
    const auto Rows = ShiftedBounds(Source.RowFrom, Source.RowTo, DeltaRow, kLastRow);
    const auto Columns =
        ShiftedBounds(Source.ColumnFrom, Source.ColumnTo, DeltaColumn, kLastColumn);
    // Both axes must stay on the sheet; failing on one is enough to drop the rectangle.
    const bool Shifted = Rows && Columns;
    if (MoveCells && !Shifted) {
      DeleteRect(Ind);
    } else if (Shifted) {
      // Starting from a copy carries the flags along, as only the four bounds are replaced.
      TRangeRect Target = Source;
      // ShiftedBounds has cut the values to 0..kLastRow and 0..kLastColumn, which the narrowing
      // casts rely on.
      Target.RowFrom = static_cast<uint16_t>(Rows->first);
      Target.RowTo = static_cast<uint16_t>(Rows->second);
      Target.ColumnFrom = static_cast<uint8_t>(Columns->first);
      Target.ColumnTo = static_cast<uint8_t>(Columns->second);
      if (MoveCells)
        FRects[static_cast<size_t>(Ind)] = Target;
      else
        FRects.push_back(Target);
    }
  }
}

bool ParseRangeList(std::string_view AText, std::unique_ptr<TRangeRects>& ARects) {
  // The parts below are views into this string, so it has to outlive the loop.
  const std::string Text = AnsiUpperCaseEach(AText);
  const char Separator = XLSListSeparator();
  auto Rects = std::make_unique<TRangeRects>();
  size_t Start = 0;
  while (true) {
    // There is at least one part: an empty text, or the end of a text that closes with a
    // separator, sends an empty part to ParseRangeRef.
    const size_t End = Text.find(Separator, Start);
    const std::string_view Part =
        std::string_view(Text).substr(Start, End == std::string::npos ? std::string::npos
                                                                      : End - Start);
    TRangeRect Rect;
    if (!ParseRangeRef(Part, Rect)) return false;
    Rects->AddRect(Rect.RowFrom, Rect.RowTo, Rect.ColumnFrom, Rect.ColumnTo);
    if (End == std::string::npos) break;
    Start = End + 1;
  }
  ARects = std::move(Rects);
  return true;
}

std::unique_ptr<TRangeRects> A1RefToRangeRects(std::string_view AText) {
  std::unique_ptr<TRangeRects> Rects;
  if (!ParseRangeList(AText, Rects)) throw EXLSError(TXLSErrorCode::EXLS_BADROWCOL);
  return Rects;
}

}  // namespace qm::xlswriter
