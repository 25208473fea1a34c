// Pictures and comment boxes of a workbook placed as drawing shapes, and
// the BIFF records of the drawing data.
#include "xlswriter/xls_drawing.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "xlswriter/xls_cell_comment.h"
#include "xlswriter/xls_columns.h"
#include "xlswriter/xls_comments.h"
#include "xlswriter/xls_fmt_bytes.h"
#include "xlswriter/xls_images.h"
#include "xlswriter/xls_measures.h"
#include "xlswriter/xls_mso_draw.h"
#include "xlswriter/xls_mso_draw_picture.h"
#include "xlswriter/xls_rich_string.h"
#include "xlswriter/xls_rows.h"
#include "xlswriter/xls_sheet.h"
#include "xlswriter/xls_sheets.h"
#include "xlswriter/xls_workbook.h"
#include "xlswriter/xls_writer_record.h"

namespace qm::xlswriter {

namespace {

constexpr int32_t kLastRow = 65535;
constexpr int32_t kLastColumn = 255;
constexpr auto MSODRAWINGGROUP_ID = static_cast<TBiffRecordId>(0x00EB);

// Where a comment box sits beside its cell, and how much larger than the
// comment's own size it is drawn.
constexpr int32_t kCommentOffsetDownPx = 10;
constexpr int32_t kCommentOffsetRightPx = 15;

struct TLinePlace {
  int32_t Line;
  int32_t Addition;
};

// The sizes of a sheet's rows and columns in pixels, the default for a
// line the sheet does not store.
class TLineSizes {
 public:
  explicit TLineSizes(const TSheet& ASheet) : FSheet(ASheet) {}

  int32_t RowHeightPx(int32_t ARow) const {
    const TRow* Row = FSheet.Rows().Find(static_cast<uint16_t>(ARow));
    return Row != nullptr ? Row->HeightPx() : ScreenMeasures().DefaultRowHeightPx;
  }
  int32_t ColumnWidthPx(int32_t AColumn) const {
    const TColumn* Column = FSheet.Columns().Find(static_cast<uint16_t>(AColumn));
    return Column != nullptr ? Column->WidthPx() : ScreenMeasures().DefaultColumnWidthPx;
  }

  // The line reached APixels past the start of line AStart, and the
  // addition inside it; the walk stops at the sheet's last line.
  TLinePlace WalkRows(int32_t AStart, int32_t APixels) const {
    return Walk(AStart, APixels, kLastRow, kRowAdditionUnits, [this](int32_t L) { return RowHeightPx(L); });
  }
  TLinePlace WalkColumns(int32_t AStart, int32_t APixels) const {
    return Walk(AStart, APixels, kLastColumn, kColumnAdditionUnits,
                [this](int32_t L) { return ColumnWidthPx(L); });
  }

 private:
  template <typename TSizeOf>
  static TLinePlace Walk(int32_t AStart, int32_t APixels, int32_t ALast, int32_t AUnits, TSizeOf SizeOf) {
    int32_t Line = std::clamp(AStart, 0, ALast);
    int32_t Pixels = std::max(APixels, 0);
    while (Line < ALast && Pixels >= SizeOf(Line)) {
      Pixels -= SizeOf(Line);
      ++Line;
    }
    // Past the end of the last line the shape ends at its far edge.
    const int32_t Addition = MSOOffsetFromPixels(Pixels, SizeOf(Line), AUnits);
    return {Line, std::clamp(Addition, 0, AUnits - 1)};
  }

  const TSheet& FSheet;
};

TMSOClientAnchor MakeAnchor(TLinePlace AFromColumn, TLinePlace AFromRow, TLinePlace AToColumn, TLinePlace AToRow) {
  return {AFromColumn.Line, AFromColumn.Addition, AFromRow.Line, AFromRow.Addition,
          AToColumn.Line,   AToColumn.Addition,   AToRow.Line,   AToRow.Addition};
}

void PlacePicture(const TSheet& ASheet, const TXLSImage& AImage, TMSOData& AData) {
  int32_t BLIPID = 0, WidthPx = 0, HeightPx = 0;
  AData.AddBLIPData(AImage.FileName(), AImage.ImageData(), BLIPID, WidthPx, HeightPx);
  const TLineSizes Sizes(ASheet);
  const TLinePlace FromRow = Sizes.WalkRows(AImage.TopRow(), AImage.TopRowOffsetPx());
  const TLinePlace FromColumn = Sizes.WalkColumns(AImage.LeftColumn(), AImage.LeftColumnOffsetPx());
  TLinePlace ToRow{AImage.BottomRow() + 1, 0};
  TLinePlace ToColumn{AImage.RightColumn() + 1, 0};
  if (AImage.BottomRow() == kImageNotStretched && AImage.RightColumn() == kImageNotStretched) {
    const int32_t Height = AImage.StretchToHeightPx() > 0 ? AImage.StretchToHeightPx() : HeightPx;
    const int32_t Width = AImage.StretchToWidthPx() > 0 ? AImage.StretchToWidthPx() : WidthPx;
    ToRow = Sizes.WalkRows(AImage.TopRow(), AImage.TopRowOffsetPx() + Height);
    ToColumn = Sizes.WalkColumns(AImage.LeftColumn(), AImage.LeftColumnOffsetPx() + Width);
  }
  AData.AddShapeImage(ASheet.Index(), BLIPID, MakeAnchor(FromColumn, FromRow, ToColumn, ToRow));
}

// The text object's runs of a comment, closed by a run at the text's end in
// font 0 unless the runs already end with it.
std::string CommentRuns(const TCellComment& AComment, TVirtualFontTable& AFontTable) {
  const size_t Length = AComment.Text().size();
  std::string Runs = RichTextToTxoRuns(AComment.RichFormat(), 0, AFontTable, Length);
  if (Length == 0) return Runs;
  std::string Closing;
  FmtAppendU16(Closing, static_cast<uint16_t>(Length));
  FmtAppendU16(Closing, 0);
  Closing.append(4, '\0');
  if (!std::string_view(Runs).ends_with(Closing)) Runs += Closing;
  return Runs;
}

void PlaceComment(const TSheet& ASheet, const TCellComment& AComment, TVirtualFontTable& AFontTable,
                  TMSOData& AData) {
  const int32_t Row = AComment.Row();
  const int32_t Column = AComment.Column();
  // Above and right of the cell, kept on the sheet near its last row and
  // column.
  const int32_t BoxRow = Row == 0 ? 0 : (Row > 65526 ? Row - 10 : Row - 1);
  const int32_t BoxColumn = Column + 6 > 256 ? Column - 6 : Column + 1;
  const TLineSizes Sizes(ASheet);
  const TLinePlace FromRow = Sizes.WalkRows(BoxRow, kCommentOffsetDownPx);
  const TLinePlace FromColumn = Sizes.WalkColumns(BoxColumn, kCommentOffsetRightPx);
  const TLinePlace ToRow = Sizes.WalkRows(FromRow.Line, AComment.HeightPx() + kCommentOffsetDownPx);
  const TLinePlace ToColumn = Sizes.WalkColumns(FromColumn.Line, AComment.WidthPx() + kCommentOffsetRightPx);
  AData.AddShapeComment(ASheet.Index(), Row, Column, AComment.Text(), AComment.Author(),
                        CommentRuns(AComment, AFontTable), MakeAnchor(FromColumn, FromRow, ToColumn, ToRow));
}

}  // namespace

void PrepareDrawings(TWorkbook& AWorkbook, TMSOData& AData) {
  const TSheets& Sheets = AWorkbook.Sheets();
  for (int32_t S = 0; S < Sheets.Count(); ++S) {
    const TSheet& Sheet = Sheets.GetItem(S);
    for (int I = 0; I < Sheet.Images().Count(); ++I) PlacePicture(Sheet, Sheet.Images().Item(I), AData);
  }
  for (int32_t S = 0; S < Sheets.Count(); ++S) {
    const TSheet& Sheet = Sheets.GetItem(S);
    const TCellComments& Comments = Sheet.CellComments();
    for (int I = 0; I < Comments.Count(); ++I)
      PlaceComment(Sheet, *Comments.GetItemByIndex(I), AWorkbook.FontTable(), AData);
  }
  AData.PrepareWriteMSOData();
}

void WriteDrawingGroupRecords(const TMSOData& AData, TBiffRecordWriter& ARecords) {
  TEasyStream Group;
  AData.WriteMSODataGlobal(Group);
  const std::string_view Bytes(reinterpret_cast<const char*>(Group.Memory()), static_cast<size_t>(Group.Size()));
  for (size_t From = 0; From < Bytes.size(); From += kMaxRecordBodySize)
    ARecords.WriteRecord(From == 0 ? MSODRAWINGGROUP_ID : TBiffRecordId::CONTINUE,
                         Bytes.substr(From, kMaxRecordBodySize));
}

void WriteSheetDrawingRecords(const TMSOData& AData, int32_t ASheetIndex, TBiffRecordWriter& ARecords) {
  TEasyStream Records;
  AData.WriteMSODataSheet(Records, ASheetIndex);
  ARecords.Bytes().append(reinterpret_cast<const char*>(Records.Memory()), static_cast<size_t>(Records.Size()));
}

}  // namespace qm::xlswriter
