// The workbook reader's pictures and comments: the drawing records go to
// the drawing store as they come, and once the file is read its shapes
// become the sheets' pictures and comments.
#include <algorithm>
#include <cmath>
#include <string>

#include "xlswriter/biff_stream.h"
#include "xlswriter/easy_stream.h"
#include "xlswriter/xls_cell_ref.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_mso_draw.h"
#include "xlswriter/xls_mso_draw_picture.h"
#include "xlswriter/xls_reader.h"
#include "xlswriter/xls_reader_body.h"
#include "xlswriter/xls_record_ids.h"
#include "xlswriter/xls_rich_string.h"
#include "xlswriter/xls_workbook.h"
#include "xlswriter/xls_writer_drawings.h"

namespace qm::xlswriter {

namespace {

// Collects raw drawing records in FMSOData during the record loop and later turns the gathered
// shapes into pictures and comments. The conversion waits because anchors are given in cells and
// parts of cells, and their pixel size depends on the row heights and column widths of the
// finished sheet. Between calls, FDrawingContinue remembers what the next CONTINUE record holds.
// Shapes carry the index of the sheet substream they came from, which is checked against the
// workbook's sheets only at the end.
constexpr size_t kTxoRunSize = 8;
// Font 4 does not exist in a file: file fonts above it are one higher than
// their table entries.
constexpr int kLastFontBelowTheGap = 3;

TEasyStream StreamAtStart(std::string_view ABytes) {
  TEasyStream stream;
  stream.WriteBytes(ABytes.data(), static_cast<int32_t>(ABytes.size()));
  // Writing leaves the position at the end; the consumer has to start at the first byte.
  stream.Seek(0);
  return stream;
}

// Where a shape starts within its first line and how far it reaches, in
// pixels, along rows or along columns.
struct TSpanPx {
  int32_t OffsetPx = 0;
  int32_t SizePx = 0;
};

template <class TSizeOf>
TSpanPx SpanOf(int32_t AFrom, int32_t AFromAddition, int32_t ATo, int32_t AToAddition, int32_t AUnits,
               TSizeOf ASizeOf) {
  const auto offsetPx = [&](int32_t ALine, int32_t AAddition) {
    // Calculated in double, so the fraction is rounded once at the end and the product cannot
    // overflow an integer.
    return static_cast<int32_t>(std::nearbyint(double(AAddition) * ASizeOf(ALine) / AUnits));
  };
  const int32_t from = offsetPx(AFrom, AFromAddition);
  int64_t size = offsetPx(ATo, AToAddition) - from;
  for (int32_t line = AFrom; line < ATo; ++line) size += ASizeOf(line);
  // A reversed anchor, or one over lines of no size, still gives one pixel. The sum is kept in 64
  // bits, so a long span is capped and does not wrap.
  return {from, static_cast<int32_t>(std::clamp<int64_t>(size, 1, INT32_MAX))};
}

TSpanPx RowSpan(const TSheet& ASheet, const TMSOClientAnchor& AAnchor) {
  return SpanOf(AAnchor.RowFrom, AAnchor.RowFromAddition, AAnchor.RowTo, AAnchor.RowToAddition, kRowAdditionUnits,
                [&ASheet](int32_t ARow) { return VisibleRowHeightPx(ASheet, ARow); });
}

TSpanPx ColumnSpan(const TSheet& ASheet, const TMSOClientAnchor& AAnchor) {
  return SpanOf(AAnchor.ColumnFrom, AAnchor.ColumnFromAddition, AAnchor.ColumnTo, AAnchor.ColumnToAddition,
                kColumnAdditionUnits, [&ASheet](int32_t AColumn) { return VisibleColumnWidthPx(ASheet, AColumn); });
}

// A picture must lie on the sheet to be saved again.
void CheckAnchor(const TMSOClientAnchor& AAnchor) {
  // Also bounds the line loops in SpanOf, which run from the first to the last line of the anchor.
  for (int32_t row : {AAnchor.RowFrom, AAnchor.RowTo})
    if (row < 0 || row > kLastRow) throw EXLSError(TXLSErrorCode::EXLS_INVALIDDRAWING);
  for (int32_t column : {AAnchor.ColumnFrom, AAnchor.ColumnTo})
    if (column < 0 || column > kLastColumn) throw EXLSError(TXLSErrorCode::EXLS_INVALIDDRAWING);
}

uint16_t U16Of(const std::string& ABytes, size_t AAt) {
  return static_cast<uint16_t>(static_cast<uint8_t>(ABytes[AAt]) | (static_cast<uint8_t>(ABytes[AAt + 1]) << 8));
}

// A text object's runs (u16 first character, u16 file font, 4 bytes
// passed) as a rich format: each run reaches to the next run's first
// character, the last to the end of the text.
std::string RichFormatOfRuns(const std::string& ARuns, size_t ATextLength, const TVirtualFontTable& AFonts) {
  // Whole runs only: 20 bytes give two runs and the last four bytes are ignored, so the reads
  // below stay inside the string.
  const size_t count = ARuns.size() / kTxoRunSize;
  std::string richFormat;
  for (size_t i = 0; i < count; ++i) {
    const size_t first = U16Of(ARuns, i * kTxoRunSize);
    const size_t next = i + 1 < count ? U16Of(ARuns, (i + 1) * kTxoRunSize) : ATextLength;
    const size_t end = std::min(next, ATextLength);
    // Drops runs that cover no character, such as a closing run that starts at the end of the
    // text.
    if (first >= end) continue;
    int font = U16Of(ARuns, i * kTxoRunSize + 2);
    // File font 5 becomes table entry 4, while fonts 0 to 3 keep their numbers.
    if (font > kLastFontBelowTheGap) --font;
    std::string entry;
    // Positions in the file count from 0 with an open end, those passed here count from 1 and
    // include the last. For ten characters with runs at 0 and 4, the calls get 1 to 4 and 5 to 10.
    RunToRichText(static_cast<int>(first + 1), static_cast<int>(end), font, entry, AFonts);
    richFormat += entry;
  }
  return richFormat;
}

// Capped before the cast: 70000 becomes 65535, where the cast alone would give 4464.
uint16_t BoxSizePx(int32_t ASizePx) { return static_cast<uint16_t>(std::min<int32_t>(ASizePx, UINT16_MAX)); }

}  // namespace

void TXLSReader::ReadDrawingGroup() {
  // The group data goes on in CONTINUE and further MSODRAWINGGROUP records.
  std::string data(BodyOf(FBIFFStream->BIFFRecord()));
  // The pieces are joined before parsing, since the data may be split at any byte.
  while (FetchRecord()) {
    const auto id = static_cast<uint16_t>(FBIFFStream->BIFFRecord().RecNum);
    if (id != kRecordCONTINUE && id != kRecordMSODRAWINGGROUP) {
      FBIFFRecordProcessed = false;
      break;
    }
    data += BodyOf(FBIFFStream->BIFFRecord());
  }
  // Tested after the loop, so the continuation records are consumed whether or not drawings are
  // wanted.
  if (!FOptions.ReadDrawings) return;
  TEasyStream stream = StreamAtStart(data);
  FMSOData->AddMSODrawingGroupData(stream);
}

void TXLSReader::ReadSheetDrawing(uint16_t AId, TReaderBody& ABody) {
  if (!FOptions.ReadDrawings) return;
  TEasyStream stream = StreamAtStart(ABody.Bytes(ABody.Remaining()));
  const int32_t sheet = FCurrentSheetIndex;
  switch (AId) {
    case kRecordMSODRAWING: FMSOData->AddMSODrawingData(stream, sheet); break;
    case kRecordOBJ:
      FMSOData->AddDescribesObjectData(stream, sheet);
      // DispatchSheet cleared the state before this call, so it must be set here for the CONTINUE
      // that may follow.
      FDrawingContinue = TDrawingContinue::dcDrawing;
      break;
    case kRecordTXO:
      FMSOData->AddTextObjectData(stream, sheet, 0);
      FDrawingContinue = TDrawingContinue::dcTextObjectText;
      break;
    case kRecordNOTE: FMSOData->AddCommentData(stream, sheet); break;
    case kRecordCONTINUE:
      // After a TXO, the first CONTINUE is its text (part 1), the second its runs (part 2), and
      // later ones are drawing data again. A CONTINUE that follows none of these records belongs
      // to something else and is passed over.
      switch (FDrawingContinue) {
        case TDrawingContinue::dcNone: break;
        case TDrawingContinue::dcDrawing: FMSOData->AddMSODrawingData(stream, sheet); break;
        case TDrawingContinue::dcTextObjectText:
          FMSOData->AddTextObjectData(stream, sheet, 1);
          FDrawingContinue = TDrawingContinue::dcTextObjectRuns;
          break;
        case TDrawingContinue::dcTextObjectRuns:
          FMSOData->AddTextObjectData(stream, sheet, 2);
          FDrawingContinue = TDrawingContinue::dcDrawing;
          break;
      }
      break;
    default: break;
  }
}

void TXLSReader::ApplyDrawings() {
  // Done before the loop, because it changes the list that the loop counts through.
  FMSOData->DeleteUnconfirmedShapes();
  for (int32_t i = 0; i < FMSOData->ShapesCount(); ++i) {
    const TMSOShape& shape = FMSOData->Shape(i);
    if (const auto* picture = dynamic_cast<const TMSOShapeImage*>(&shape)) AddPicture(*picture);
    else if (const auto* comment = dynamic_cast<const TMSOShapeComment*>(&shape)) AddComment(*comment);
  }
}

TSheet& TXLSReader::DrawingSheet(int32_t ASheetIndex) {
  if (ASheetIndex < 0 || ASheetIndex >= FWorkbook.Sheets().Count())
    throw EXLSError(TXLSErrorCode::EXLS_INVALIDDRAWING);
  return FWorkbook.Sheets().GetItem(ASheetIndex);
}

void TXLSReader::AddPicture(const TMSOShapeImage& AShape) {
  // Picture numbers start at 1, so 0 is refused here and one is subtracted for the lookup below.
  if (AShape.BLIPID < 1 || AShape.BLIPID > FMSOData->BLIPCount()) throw EXLSError(TXLSErrorCode::EXLS_INVALIDDRAWING);
  TSheet& sheet = DrawingSheet(AShape.SheetIndex);
  CheckAnchor(AShape.Anchor);
  const std::vector<uint8_t>& bytes = FMSOData->BLIP(AShape.BLIPID - 1).ImageData.Bytes();
  TEasyStream picture =
      StreamAtStart(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  // Measured only after CheckAnchor, so the lines asked for lie on the sheet.
  const TSpanPx rows = RowSpan(sheet, AShape.Anchor);
  const TSpanPx columns = ColumnSpan(sheet, AShape.Anchor);
  sheet.Images().AddStretchFromStreamPx(picture, 0, 0, AShape.Anchor.ColumnFrom, AShape.Anchor.RowFrom,
                                        columns.OffsetPx, rows.OffsetPx, columns.SizePx, rows.SizePx);
}

void TXLSReader::AddComment(const TMSOShapeComment& AShape) {
  // Checked before the casts to uint16_t below, which would turn a negative row into a
  // valid-looking one.
  if (AShape.LinkedToRow < 0 || AShape.LinkedToRow > kLastRow || AShape.LinkedToColumn < 0 ||
      AShape.LinkedToColumn > kLastColumn)
    throw EXLSError(TXLSErrorCode::EXLS_INVALIDDRAWING);
  TSheet& sheet = DrawingSheet(AShape.SheetIndex);
  const std::string richFormat = RichFormatOfRuns(AShape.RichFormat, AShape.Text.size(), FWorkbook.FontTable());
  // Only the size of the box is taken from the anchor; its offsets are not used, and the comment
  // is placed by the cell it is linked to.
  sheet.CellComments()
      .GetItem(static_cast<uint16_t>(AShape.LinkedToRow), static_cast<uint16_t>(AShape.LinkedToColumn))
      ->AssignWithSize(AShape.Text, AShape.Author, richFormat, BoxSizePx(ColumnSpan(sheet, AShape.Anchor).SizePx),
                       BoxSizePx(RowSpan(sheet, AShape.Anchor).SizePx), false);
}

}  // namespace qm::xlswriter
