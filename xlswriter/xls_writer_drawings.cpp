// Placing a workbook's pictures and comment boxes for the drawing records.
#include "xlswriter/xls_writer_drawings.h"

#include <cmath>
#include <string>

#include "xlswriter/xls_cell_ref.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_fmt_bytes.h"
#include "xlswriter/xls_measures.h"
#include "xlswriter/xls_mso_draw.h"
#include "xlswriter/xls_mso_draw_picture.h"
#include "xlswriter/xls_rich_string.h"
#include "xlswriter/xls_workbook.h"

namespace qm::xlswriter {

namespace {


// A comment box stands a little below and right of its cell.
constexpr int32_t kCommentDownPx = 10;
constexpr int32_t kCommentRightPx = 15;
// Row 65526 still gets a box that starts one row above it; from row 65527 on the box starts ten
// rows up, so 65530 gives 65520.
constexpr int32_t kLastCommentStartRow = 65526;
constexpr int32_t kCommentRowsBackAtTheEnd = 10;
constexpr int32_t kCommentColumnsBackAtTheEnd = 6;
constexpr int32_t kColumnCount = 256;

// A far edge reached exactly, or an offset that rounds up to it, is the
// next line at offset 0: an offset of a whole line is out of the format's
// range. The last line has no next one and keeps its largest offset.
template <class TSizeOf>
TWalkResult Walk(int32_t AStart, int32_t ADistancePx, int32_t ALastLine, int32_t AUnits, TSizeOf ASizeOf) {
  if (AStart < 0 || AStart > ALastLine) throw EXLSError(TXLSErrorCode::EXLS_BADROWCOL);
  int32_t rest = ADistancePx;
  for (int32_t line = AStart;; ++line) {
    const int32_t size = ASizeOf(line);
    // The second test stops a zero distance on a line of size 0, where rest < size fails; the size
    // test below then avoids a division by zero.
    const bool withinLine = rest < size || rest <= 0;
    const int32_t offset = !withinLine ? AUnits
                           : size == 0 ? 0
                                       : static_cast<int32_t>(std::nearbyint(double(rest) * AUnits / size));
    if (offset < AUnits) return {line, offset};
    // This also ends the loop, which has no condition of its own: a distance that runs past the
    // last line is cut here.
    if (line == ALastLine) return {line, AUnits - 1};
    // Reached when rounding filled the line: 599 of 600 px in 256 units is 255.57, rounded to 256,
    // which becomes the next line at 0.
    if (withinLine) return {line + 1, 0};
    rest -= size;
  }
}

// The arguments alternate column and row, and all four have one type, so the compiler cannot catch
// a swap.
TMSOClientAnchor AnchorOf(const TWalkResult& AColumnFrom, const TWalkResult& ARowFrom, const TWalkResult& AColumnTo,
                          const TWalkResult& ARowTo) {
  TMSOClientAnchor anchor;
  anchor.ColumnFrom = AColumnFrom.Line;
  anchor.ColumnFromAddition = AColumnFrom.Offset;
  anchor.RowFrom = ARowFrom.Line;
  anchor.RowFromAddition = ARowFrom.Offset;
  anchor.ColumnTo = AColumnTo.Line;
  anchor.ColumnToAddition = AColumnTo.Offset;
  anchor.RowTo = ARowTo.Line;
  anchor.RowToAddition = ARowTo.Offset;
  return anchor;
}

void PlaceImages(const TSheet& ASheet, TMSOData& AData) {
  for (int i = 0; i < ASheet.Images().Count(); ++i) {
    const TXLSImage& image = ASheet.Images().Item(i);
    int32_t id = 0;
    int32_t widthPx = 0;
    int32_t heightPx = 0;
    // The last three arguments come back with the picture's id and its own size in pixels, which
    // serves below when no other size is given.
    AData.AddBLIPData(image.FileName(), image.ImageData(), id, widthPx, heightPx);
    const TWalkResult rowFrom = WalkRows(ASheet, image.TopRow(), image.TopRowOffsetPx());
    const TWalkResult columnFrom = WalkColumns(ASheet, image.LeftColumn(), image.LeftColumnOffsetPx());
    // The bottom row and right column are covered whole, so the far edge is the start of the next
    // line: bottom row 9 ends at row 10, offset 0.
    TWalkResult rowTo{image.BottomRow() + 1, 0};
    TWalkResult columnTo{image.RightColumn() + 1, 0};
    if (image.BottomRow() == kImageNotStretched && image.RightColumn() == kImageNotStretched) {
      const int32_t height = image.StretchToHeightPx() > 0 ? image.StretchToHeightPx() : heightPx;
      const int32_t width = image.StretchToWidthPx() > 0 ? image.StretchToWidthPx() : widthPx;
      // Measured from the top row and not from rowFrom, so the start offset is added again: offset
      // 5 and height 40 walk 45 px.
      rowTo = WalkRows(ASheet, image.TopRow(), image.TopRowOffsetPx() + height);
      columnTo = WalkColumns(ASheet, image.LeftColumn(), image.LeftColumnOffsetPx() + width);
    }
    AData.AddShapeImage(ASheet.Index(), id, AnchorOf(columnFrom, rowFrom, columnTo, rowTo));
  }
}

// The text object's runs, closed by a run at the end of the text in font 0.
std::string CommentRuns(const TCellComment& AComment, TVirtualFontTable& AFonts) {
  std::string runs = RichTextToTxoRuns(AComment.RichFormat(), 0, AFonts, AComment.Text().size());
  if (AComment.Text().empty()) return runs;
  std::string closing;
  FmtAppendU16(closing, static_cast<uint16_t>(AComment.Text().size()));
  FmtAppendU16(closing, 0);
  FmtAppendU32(closing, 0);
  // The converted runs may already end with this one, which must not appear twice.
  if (!runs.ends_with(closing)) runs += closing;
  return runs;
}

void PlaceComments(const TSheet& ASheet, TVirtualFontTable& AFonts, TMSOData& AData) {
  const TCellComments& comments = ASheet.CellComments();
  for (int i = 0; i < comments.Count(); ++i) {
    const TCellComment& comment = *comments.GetItemByIndex(i);
    const int32_t row = comment.Row();
    const int32_t column = comment.Column();
    int32_t boxRow = row == 0 ? 0 : row - 1;
    if (row > kLastCommentStartRow) boxRow = row - kCommentRowsBackAtTheEnd;
    // Column 250 still puts the box at 251, because 256 is not above the limit; column 251 puts it
    // at 245.
    const int32_t boxColumn =
        column + kCommentColumnsBackAtTheEnd > kColumnCount ? column - kCommentColumnsBackAtTheEnd : column + 1;
    const TWalkResult rowFrom = WalkRows(ASheet, boxRow, kCommentDownPx);
    const TWalkResult columnFrom = WalkColumns(ASheet, boxColumn, kCommentRightPx);
    // Starts from the line where the near edge landed, which can lie below boxRow when that row is
    // 10 px high or less; the distance counts from the top of that line.
    const TWalkResult rowTo = WalkRows(ASheet, rowFrom.Line, comment.HeightPx() + kCommentDownPx);
    const TWalkResult columnTo = WalkColumns(ASheet, columnFrom.Line, comment.WidthPx() + kCommentRightPx);
    AData.AddShapeComment(ASheet.Index(), row, column, comment.Text(), comment.Author(), CommentRuns(comment, AFonts),
                          AnchorOf(columnFrom, rowFrom, columnTo, rowTo));
  }
}

}  // namespace

// A row without an entry of its own has the default height.
int32_t VisibleRowHeightPx(const TSheet& ASheet, int32_t ARow) {
  const TRow* row = ASheet.Rows().Find(static_cast<uint16_t>(ARow));
  return row != nullptr ? row->VisibleHeightPx() : ScreenMeasures().DefaultRowHeightPx;
}

int32_t VisibleColumnWidthPx(const TSheet& ASheet, int32_t AColumn) {
  const TColumn* column = ASheet.Columns().Find(static_cast<uint16_t>(AColumn));
  return column != nullptr ? column->VisibleWidthPx() : ScreenMeasures().DefaultColumnWidthPx;
}

TWalkResult WalkRows(const TSheet& ASheet, int32_t AStartRow, int32_t ADistancePx) {
  return Walk(AStartRow, ADistancePx, kLastRow, kRowAdditionUnits,
              [&ASheet](int32_t ARow) { return VisibleRowHeightPx(ASheet, ARow); });
}

TWalkResult WalkColumns(const TSheet& ASheet, int32_t AStartColumn, int32_t ADistancePx) {
  return Walk(AStartColumn, ADistancePx, kLastColumn, kColumnAdditionUnits,
              [&ASheet](int32_t AColumn) { return VisibleColumnWidthPx(ASheet, AColumn); });
}

// Pictures of all sheets are added before the first comment. PrepareWriteMSOData comes last, once
// all shapes are in, and the caller writes the drawing data only after that.
void PrepareDrawings(TWorkbook& AWorkbook, TMSOData& AData) {
  TSheets& sheets = AWorkbook.Sheets();
  for (int32_t s = 0; s < sheets.Count(); ++s) PlaceImages(sheets.GetItem(s), AData);
  for (int32_t s = 0; s < sheets.Count(); ++s) PlaceComments(sheets.GetItem(s), AWorkbook.FontTable(), AData);
  AData.PrepareWriteMSOData();
}

}  // namespace qm::xlswriter
