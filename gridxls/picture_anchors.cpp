// Boxes in pixels and the anchors the workbook stores. Rows and columns
// are walked the same way, each with its own sizes, last index and offset
// units; cells of size 0 (hidden columns, rows of height 0) are passed
// over, so that no offset is ever taken inside a cell without size.
#include "gridxls/picture_anchors.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "gridxls/excel_file.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

constexpr std::u16string_view NoOpenFile = u"There is no open file";
constexpr int32_t LastRow = 65536;
constexpr int32_t LastCol = 256;
constexpr long double TwipsPerPixel = 15;
constexpr long double WidthUnitsPerPixel = 256.0L / 7.0L;

// Halves go to the even neighbour.
int64_t RoundToEvenWide(long double v) { return static_cast<int64_t>(std::nearbyint(v)); }

struct TAxis {
  std::function<long double(int32_t)> Size;
  int32_t Last;   // the last cell of the sheet on this axis
  int32_t Units;  // offset units in a cell
};

// The offset of a point Pos into a cell of the given size, in the axis'
// units and within them.
int32_t OffsetIn(const TAxis& Axis, long double Pos, long double Size) {
  if (Size <= 0) return 0;
  return static_cast<int32_t>(std::clamp<int64_t>(RoundToEvenWide(Pos * Axis.Units / Size), 0, Axis.Units));
}

// The first cell of a box whose edge lies Pos from the start of cell
// Index: an edge on a cell's far side stays in that cell.
void FirstCell(const TAxis& Axis, int32_t& Index, long double& Pos) {
  while (Pos < 0 && Index > 1) Pos += Axis.Size(--Index);
  while (Index < Axis.Last && (Pos > Axis.Size(Index) || Axis.Size(Index) <= 0)) Pos -= Axis.Size(Index++);
  if (Index < 1 || Pos < 0) {
    Index = std::max(Index, 1);
    Pos = 0;
  }
}

// The last cell of a box Extent long that starts Pos into cell First, and
// the offset of its far edge in that cell.
void LastCell(const TAxis& Axis, int32_t First, long double Pos, long double Extent, int32_t& Index, int32_t& Offset) {
  Index = First;
  long double reached = Axis.Size(First) - Pos;
  while (Extent > RoundToEvenWide(reached) && Index - First <= Axis.Last) reached += Axis.Size(++Index);
  const long double size = Axis.Size(Index);
  Offset = OffsetIn(Axis, size - (reached - Extent), size);
}

// One side of the box: first and last cell with their offsets, moved back
// by what reaches past the sheet.
void Place(const TAxis& Axis, int32_t Start, int32_t StartOffset, long double Extent, int32_t& First, int32_t& Offset1,
           int32_t& Last, int32_t& Offset2) {
  First = Start;
  long double pos = StartOffset;
  FirstCell(Axis, First, pos);
  Offset1 = OffsetIn(Axis, pos, Axis.Size(First));
  LastCell(Axis, First, pos, Extent, Last, Offset2);
  if (Last > Axis.Last) {
    First += Axis.Last - Last;
    Last = Axis.Last;
  }
  First = std::max(First, 1);
}

long double Span(const TAxis& Axis, int32_t First, int32_t Offset1, int32_t Last, int32_t Offset2) {
  long double size = 0;
  for (int32_t i = First; i < Last; ++i) size += Axis.Size(i);
  return size - Axis.Size(First) * Offset1 / Axis.Units + Axis.Size(Last) * Offset2 / Axis.Units;
}

TAxis Rows(TExcelFile& File) {
  return {[&File](int32_t Row) { return RowHeightInPixels(File, Row); }, LastRow, 255};
}

TAxis Columns(TExcelFile& File) {
  return {[&File](int32_t Col) { return ColumnWidthInPixels(File, Col); }, LastCol, 1024};
}

}  // namespace

long double RowHeightInPixels(TExcelFile& File, int32_t Row) {
  // A row with a height of its own keeps it even when it has no cells: a
  // picture over tall empty rows is as tall as the rows it covers.
  const bool onSheet = Row >= 1 && Row <= LastRow;
  return (onSheet ? File.GetRowHeight(Row) : File.GetDefaultRowHeight()) / TwipsPerPixel;
}

long double ColumnWidthInPixels(TExcelFile& File, int32_t Col) {
  return File.GetColumnWidthHiddenIsZero(Col) / WidthUnitsPerPixel;
}

TImageProperties AnchorFromPixels(TExcelFile* File, int32_t Row, int32_t Col, int32_t OffsetY, int32_t OffsetX,
                                  long double Height, long double Width) {
  if (File == nullptr) RaiseXls(NoOpenFile);
  TImageProperties result;
  Place(Columns(*File), Col, OffsetX, Width, result.Col1, result.dx1, result.Col2, result.dx2);
  Place(Rows(*File), Row, OffsetY, Height, result.Row1, result.dy1, result.Row2, result.dy2);
  return result;
}

void AnchorSizeInPixels(TExcelFile& File, const TClientAnchor& Anchor, int32_t& Width, int32_t& Height) {
  const auto rounded = [](long double v) {
    return static_cast<int32_t>(std::clamp<int64_t>(RoundToEvenWide(v), INT32_MIN, INT32_MAX));
  };
  Width = rounded(Span(Columns(File), Anchor.Col1, Anchor.Dx1, Anchor.Col2, Anchor.Dx2));
  Height = rounded(Span(Rows(File), Anchor.Row1, Anchor.Dy1, Anchor.Row2, Anchor.Dy2));
}

}  // namespace qm::gridxls
