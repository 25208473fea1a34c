// Writing the worksheet substream of one sheet.
#include "xlswriter/xls_sheet_writer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "xlswriter/xls_cell_validation_record.h"
#include "xlswriter/xls_fmt_bytes.h"
#include "xlswriter/xls_formula.h"
#include "xlswriter/xls_globals.h"
#include "xlswriter/xls_hyperlink.h"
#include "xlswriter/xls_measures.h"
#include "xlswriter/xls_mso_draw.h"
#include "xlswriter/xls_progress.h"
#include "xlswriter/xls_sheet.h"
#include "xlswriter/xls_sheet_writer_cells.h"
#include "xlswriter/xls_writer_record.h"

namespace qm::xlswriter {

namespace {

// Turns one sheet into a run of BIFF records, appended in the fixed order that WriteSheet lays
// down by calling one helper per group of records. A helper reads the sheet, which stays
// unchanged, builds a body field by field in a string and gives it to the record writer. What the
// sheet can't supply comes from the context: the XF base, the shared-string indexes, the formula
// parser and the drawings. The BOUNDSHEET field must already be in the output, since WriteSheet
// starts by patching it.
constexpr size_t kMaxMergedRectsPerRecord = 1024;
// A twip is a twentieth of a point, so 255 is 12.75 points.
constexpr uint16_t kDefaultRowHeightTwips = 255;
constexpr uint16_t kLastRowLimit = 0xFFFF;

// The clamp comes before the cast because converting a double outside the range of uint16_t is
// undefined; 70000.0 gives 65535 and -3.0 gives 0. The cast drops the fraction.
uint16_t ClampedWord(double AValue) { return static_cast<uint16_t>(std::clamp(AValue, 0.0, 65535.0)); }

void WriteIndex(TBiffRecordWriter& ARecords) {
  std::string body;
  FmtAppendU32(body, 0);
  FmtAppendU32(body, 0);
  FmtAppendU32(body, kLastRowLimit);
  FmtAppendU32(body, 0);
  ARecords.WriteRecord(kRecordINDEX, body);
}

// Each break point yields a row entry spanning columns 0 to 255 and a column entry spanning rows 0
// to 0xFFFF, so one pass fills both bodies and both carry the same count. With no breaks both
// records are still written, with a count of 0.
void WritePageBreaks(const TSheet& ASheet, TBiffRecordWriter& ARecords) {
  const TCellCoords& breaks = ASheet.PageBreaks();
  std::string rows;
  std::string columns;
  FmtAppendU16(rows, static_cast<uint16_t>(breaks.ItemsCount()));
  FmtAppendU16(columns, static_cast<uint16_t>(breaks.ItemsCount()));
  for (int i = 0; i < breaks.ItemsCount(); ++i) {
    const TCellCoord& point = breaks.Item(i);
    FmtAppendU16(rows, point.Row);
    FmtAppendU16(rows, 0);
    FmtAppendU16(rows, 255);
    FmtAppendU16(columns, point.Column);
    FmtAppendU16(columns, 0);
    FmtAppendU16(columns, 0xFFFF);
  }
  ARecords.WriteRecord(kRecordHORIZONTALPAGEBREAKS, rows);
  ARecords.WriteRecord(kRecordVERTICALPAGEBREAKS, columns);
}

// Cells, rows and columns all take their XF index from here, so the shift stays the same for the
// three: with DefaultXFCount 21, table entry 3 becomes 24.
uint16_t XFIndexOf(const TCustomXLSItem& AItem, const TSheetWriteContext& AContext) {
  return static_cast<uint16_t>(AContext.DefaultXFCount + AItem.XFTableIndex());
}

void WriteColumnInfos(const TSheet& ASheet, const TSheetWriteContext& AContext, TBiffRecordWriter& ARecords) {
  const TColumns& columns = ASheet.Columns();
  for (int i = 0; i < columns.Count(); ++i) {
    const TColumn& column = *columns.GetItemByIndex(i);
    std::string body;
    // The first and last column of the span are the same, as each stored column gets a COLINFO of
    // its own.
    FmtAppendU16(body, column.Index());
    FmtAppendU16(body, column.Index());
    FmtAppendU16(body, ClampedWord(ColumnWidthTo256ths(column.Width())));
    FmtAppendU16(body, XFIndexOf(column, AContext));
    // The outline level takes bits 8 to 10 and the hidden flag bit 0, so level 2 on a hidden
    // column gives 0x0201. The mask keeps a larger level out of the neighbouring bits.
    FmtAppendU16(body, static_cast<uint16_t>(((column.OutlineLevel() & 7) << 8) | (column.Hidden() ? 1 : 0)));
    FmtAppendU8(body, 0);
    ARecords.WriteRecord(kRecordCOLINFO, body);
  }
}

void WriteDimensions(const TSheet& ASheet, TBiffRecordWriter& ARecords) {
  TRangeRect used;
  if (!ASheet.GetUsedRect(used)) return;
  std::string body;
  FmtAppendU32(body, used.RowFrom);
  // The record holds one past the last row and column: rows 2 to 9 are written as 2 and 10.
  FmtAppendU32(body, used.RowTo + 1u);
  FmtAppendU16(body, used.ColumnFrom);
  FmtAppendU16(body, static_cast<uint16_t>(used.ColumnTo + 1));
  FmtAppendU16(body, 0);
  ARecords.WriteRecord(kRecordDIMENSIONS, body);
}

void WriteDefaultRowHeight(TBiffRecordWriter& ARecords) {
  std::string body;
  FmtAppendU16(body, 0);
  FmtAppendU16(body, kDefaultRowHeightTwips);
  ARecords.WriteRecord(kRecordDEFAULTROWHEIGHT, body);
}

void WriteRows(const TSheet& ASheet, const TSheetWriteContext& AContext, TBiffRecordWriter& ARecords) {
  const TRows& rows = ASheet.Rows();
  for (int i = 0; i < rows.Count(); ++i) {
    const TRow& row = *rows.GetItemByIndex(i);
    // The two starting values differ only in 0x0040, so SizeChanged decides just that bit. The
    // level then fills bits 0 to 2, which both values leave clear.
    uint16_t options = row.SizeChanged() ? 0x01C0 : 0x0180;
    options |= row.OutlineLevel() & 7;
    if (row.Hidden()) options |= 0x0020;
    std::string body;
    FmtAppendU16(body, row.Index());
    FmtAppendU16(body, 0);
    FmtAppendU16(body, 0);
    // Heights are stored in twentieths, 12.75 becoming 255. Rounding first matters because
    // ClampedWord truncates: a product just under 255 would otherwise lose a whole unit.
    FmtAppendU16(body, ClampedWord(std::nearbyint(row.Height() * 20)));
    FmtAppendU16(body, 0);
    FmtAppendU16(body, 0);
    FmtAppendU16(body, options);
    FmtAppendU16(body, XFIndexOf(row, AContext));
    ARecords.WriteRecord(kRecordROW, body);
  }
}

void WriteCells(const TSheet& ASheet, const TSheetWriteContext& AContext, TWriterProgress& AProgress,
                TBiffRecordWriter& ARecords) {
  const TCells& cells = ASheet.Cells();
  for (int i = 0; i < cells.Count(); ++i) {
    const TCell& cell = *cells.GetItemByIndex(i);
    const uint16_t xf = XFIndexOf(cell, AContext);
    // A formula takes precedence over the value's kind, so a formula cell with a text value
    // doesn't use its shared-string entry; the text travels with the FORMULA record.
    if (!cell.Formula().empty()) {
      for (const TCellRecord& record : MakeFormulaRecords(cell, xf, AContext.FormulaParser->Parse(cell.Formula())))
        ARecords.WriteRecord(record.Id, record.Body);
    } else if (auto record = MakeCellRecord(cell, xf, (*AContext.SSTIndex)[static_cast<size_t>(i)])) {
      ARecords.WriteRecord(record->Id, record->Body);
    }
    // Counts the cell even when MakeCellRecord returned nothing, so the progress total can follow
    // the number of stored cells.
    AProgress.CellWritten();
  }
}

void WriteDrawings(const TSheet& ASheet, const TMSOData& ADrawings, TBiffRecordWriter& ARecords) {
  TEasyStream records;
  // The sheet's drawings are picked by ASheet.Index(), so that index must match the sheet's
  // position in the workbook.
  ADrawings.WriteMSODataSheet(records, ASheet.Index());
  ARecords.WriteRecords(std::string_view(reinterpret_cast<const char*>(records.Memory()), records.Bytes().size()));
}

// A freeze point of row 0, column 0 means no freeze. WriteWindow2 and WritePane both ask here, so
// the freeze bits and the PANE record appear together or not at all.
bool IsFrozen(const TSheetWindowOptions& AWindow) {
  return AWindow.FreezePoint.Row != 0 || AWindow.FreezePoint.Column != 0;
}

void WriteWindow2(const TSheet& ASheet, TBiffRecordWriter& ARecords) {
  const TSheetWindowOptions& window = ASheet.WindowOptions;
  uint16_t options = 0x04A0;
  if (IsFrozen(window)) options |= 0x0108;
  if (ASheet.Selected()) options |= 0x0200;
  if (window.DisplayGrids) options |= 0x0002;
  if (window.DisplayRowColHeaders) options |= 0x0004;
  if (window.DisplayZero) options |= 0x0010;
  if (window.DisplayRightToLeft) options |= 0x0040;
  if (window.PageBreakPreview) options |= 0x0800;
  std::string body;
  FmtAppendU16(body, options);
  FmtAppendU16(body, 0);
  FmtAppendU16(body, 0);
  FmtAppendU32(body, 0);
  FmtAppendU16(body, 0);
  FmtAppendU16(body, 0);
  FmtAppendU32(body, 0);
  ARecords.WriteRecord(kRecordWINDOW2, body);
}

void WriteZoom(const TSheet& ASheet, TBiffRecordWriter& ARecords) {
  const uint8_t zoom = ASheet.WindowOptions.ZoomPercent;
  if (zoom == 100) return;
  std::string body;
  // The zoom is a fraction, numerator then denominator: 75 percent is 75 over 100. At exactly 100
  // no SCL is written.
  FmtAppendU16(body, zoom);
  FmtAppendU16(body, 100);
  ARecords.WriteRecord(kRecordSCL, body);
}

void WritePane(const TSheet& ASheet, TBiffRecordWriter& ARecords) {
  const TSheetWindowOptions& window = ASheet.WindowOptions;
  if (!IsFrozen(window)) return;
  const uint16_t row = window.FreezePoint.Row;
  const uint16_t column = window.FreezePoint.Column;
  // Frozen both ways, the lower right pane (0) is active; with only columns frozen the upper right
  // (1), with only rows frozen the lower left (2). Row 1, column 0 gives 2.
  const uint16_t activePane = row != 0 && column != 0 ? 0 : (row == 0 ? 1 : 2);
  std::string body;
  // The pair is written twice in opposite order: first the split position, columns before rows,
  // then the first visible row and column beyond it. The numbers agree because the freeze point is
  // the first scrolling cell.
  FmtAppendU16(body, column);
  FmtAppendU16(body, row);
  FmtAppendU16(body, row);
  FmtAppendU16(body, column);
  FmtAppendU16(body, activePane);
  ARecords.WriteRecord(kRecordPANE, body);
}

void WriteMergedCells(const TSheet& ASheet, TBiffRecordWriter& ARecords) {
  std::vector<TRangeRect> rects;
  for (int r = 0; r < ASheet.Ranges().RangesCount(); ++r) {
    const TRange& range = ASheet.Ranges().GetItem(r);
    if (!range.Merged()) continue;
    for (int i = 0; i < range.RectsCount(); ++i) rects.push_back(range.Rect(i));
  }
  // Splits the list so that a body stays within BIFF8's 8224-byte limit: 1024 rectangles of 8
  // bytes and the count make 8194. 2500 rectangles give records of 1024, 1024 and 452; an empty
  // list gives none.
  for (size_t first = 0; first < rects.size(); first += kMaxMergedRectsPerRecord) {
    const size_t count = std::min(kMaxMergedRectsPerRecord, rects.size() - first);
    std::string body;
    FmtAppendU16(body, static_cast<uint16_t>(count));
    for (size_t i = first; i < first + count; ++i) {
      FmtAppendU16(body, rects[i].RowFrom);
      FmtAppendU16(body, rects[i].RowTo);
      FmtAppendU16(body, rects[i].ColumnFrom);
      FmtAppendU16(body, rects[i].ColumnTo);
    }
    ARecords.WriteRecord(kRecordMERGEDCELLS, body);
  }
}

void WriteHyperlinks(const TSheet& ASheet, TBiffRecordWriter& ARecords) {
  const TCells& cells = ASheet.Cells();
  for (int i = 0; i < cells.Count(); ++i) {
    const TCell& cell = *cells.GetItemByIndex(i);
    if (cell.Hyperlink().empty()) continue;
    const std::string object = EncodeHyperlink(cell.Hyperlink(), cell.HyperlinkType());
    // A link that encodes to nothing gets no HLINK record, as the body would hold only the cell's
    // position.
    if (object.empty()) continue;
    std::string body;
    FmtAppendU16(body, cell.Row());
    FmtAppendU16(body, cell.Row());
    FmtAppendU16(body, cell.Col());
    FmtAppendU16(body, cell.Col());
    body += object;
    ARecords.WriteRecord(kRecordHLINK, body);
  }
}

void WriteValidations(const TSheet& ASheet, TXLSFormulaParser& AParser, TBiffRecordWriter& ARecords) {
  const TCellValidations& validations = ASheet.CellValidations();
  if (validations.Count() == 0) return;
  // DVAL announces how many DV records follow, so it goes first and takes its count from the list
  // the loop walks.
  ARecords.WriteRecord(kRecordDVAL, EncodeValidationsHeader(static_cast<uint32_t>(validations.Count())));
  for (int i = 0; i < validations.Count(); ++i)
    ARecords.WriteRecord(kRecordDV, EncodeValidation(validations.GetItem(i), AParser));
}

}  // namespace

// The pointers in AContext start out null and are dereferenced without a test, so the caller must
// set them all before the call.
void WriteSheet(const TSheet& ASheet, const TSheetWriteContext& AContext, TWriterProgress& AProgress,
                TBiffRecordWriter& ARecords) {
  // Has to run before WriteBOF: at this point the number of bytes written is the position that the
  // BOF is about to take.
  ARecords.PatchDWord(AContext.BoundSheetOffsetField, static_cast<uint32_t>(ARecords.BytesWrote()));
  WriteBOF(ARecords, kWorksheetSubstream);
  WriteIndex(ARecords);
  WritePageBreaks(ASheet, ARecords);
  WritePageSetupRecords(ASheet, ARecords);
  WriteColumnInfos(ASheet, AContext, ARecords);
  WriteDimensions(ASheet, ARecords);
  WriteDefaultRowHeight(ARecords);
  WriteRows(ASheet, AContext, ARecords);
  WriteCells(ASheet, AContext, AProgress, ARecords);
  WriteDrawings(ASheet, *AContext.Drawings, ARecords);
  WriteWindow2(ASheet, ARecords);
  WriteZoom(ASheet, ARecords);
  WritePane(ASheet, ARecords);
  WriteMergedCells(ASheet, ARecords);
  WriteHyperlinks(ASheet, ARecords);
  WriteValidations(ASheet, *AContext.FormulaParser, ARecords);
  ARecords.WriteRecord(kRecordEOF, {});
}

}  // namespace qm::xlswriter
