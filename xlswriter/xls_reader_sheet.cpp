// The workbook reader's handlers of a sheet's rows, columns, merged cells
// and protection.
#include <algorithm>

#include "xlswriter/xls_font.h"
#include "xlswriter/xls_measures.h"
#include "xlswriter/xls_reader.h"
#include "xlswriter/xls_reader_body.h"
#include "xlswriter/xls_workbook.h"

namespace qm::xlswriter {

namespace {

// Applies row, column, merge and protection records to the current sheet. The handlers take fields
// in file order, passing over bytes they do not use, and check column and format indexes before
// storing them. Rows and columns refer to the workbook's XF table by index, so the formats must be
// in that table before these records arrive, or the index is dropped.
constexpr uint16_t kRowOutlineLevelBits = 0x0007;
constexpr uint16_t kRowHidden = 0x0020;
constexpr uint16_t kRowHeightGiven = 0x0040;
constexpr uint16_t kRowFormatted = 0x0080;
// The XF index of a ROW record shares its word with flags.
constexpr uint16_t kRowXFIndexBits = 0x0FFF;

constexpr uint16_t kColumnHidden = 0x0001;
constexpr int kColumnOutlineLevelShift = 8;
constexpr uint16_t kColumnOutlineLevelBits = 0x0007;

constexpr size_t kMergedRectSize = 8;
// SHEETPROTECTION: the options follow 19 bytes of header and flags.
constexpr size_t kSheetProtectionMinSize = 21;
constexpr size_t kSheetProtectionOptionsOffset = 19;

}  // namespace

void TXLSReader::ReadRow(TReaderBody& ABody) {
  if (!FOptions.ReadRowFormats) return;
  const uint16_t index = ABody.U16();
  ABody.Skip(4);
  const uint16_t twips = ABody.U16();
  ABody.Skip(4);
  const uint16_t options = ABody.U16();
  const uint16_t xf = ABody.U16() & kRowXFIndexBits;
  TSheet& sheet = CurrentSheet();
  auto row = sheet.Rows().GetItem(index);
  // The cast keeps the fraction: 255 twips at 20 to the point make 12.75 points, not 12.
  row->SetHeight(twips / static_cast<double>(kTwipsPerPoint));
  // Grouping adds one level a call, so a level of 3 takes three calls.
  for (int level = options & kRowOutlineLevelBits; level > 0; --level) sheet.GroupRows(index, index);
  if ((options & kRowHidden) != 0) row->SetHidden(true);
  if ((options & kRowHeightGiven) == 0) row->AutoFit();
  if ((options & kRowFormatted) != 0 && xf < FWorkbook.XFTable().Count()) row->SetXFTableIndex(xf);
}

void TXLSReader::ReadColInfo(TReaderBody& ABody) {
  if (!FOptions.ReadColumnFormats) return;
  const uint16_t first = ABody.U16();
  const uint16_t last = std::min<uint16_t>(ABody.U16(), TColumn::kMaxIndex);
  const uint16_t width = ABody.U16();
  const uint16_t xf = ABody.U16();
  const uint16_t options = ABody.U16();
  // Tested after the cap on last, so a range that begins past the last column is dropped too.
  if (first > last) return;
  TSheet& sheet = CurrentSheet();
  for (uint16_t index = first; index <= last; ++index) {
    auto column = sheet.Columns().GetItem(index);
    column->SetWidth(Column256thsToWidth(width));
    if (xf < FWorkbook.XFTable().Count()) column->SetXFTableIndex(xf);
    if ((options & kColumnHidden) != 0) column->SetHidden(true);
  }
  // Options of 0x0201 give level 2 here, and the low bit hides the columns. Grouping takes the
  // whole range at once, so it stays outside the column loop.
  const int levels = (options >> kColumnOutlineLevelShift) & kColumnOutlineLevelBits;
  for (int level = levels; level > 0; --level)
    sheet.GroupColumns(static_cast<uint8_t>(first), static_cast<uint8_t>(last));
}

void TXLSReader::ReadMergedCells(TReaderBody& ABody) {
  ABody.Skip(2);
  TSheet& sheet = CurrentSheet();
  // The rectangles are counted by the bytes left, not by the word skipped above; a tail shorter
  // than 8 bytes is ignored.
  while (ABody.Remaining() >= kMergedRectSize) {
    const uint16_t rowFrom = ABody.U16();
    const uint16_t rowTo = ABody.U16();
    const uint16_t columnFrom = ABody.U16();
    const uint16_t columnTo = ABody.U16();
    // A rectangle outside the sheet or turned inside out merges nothing.
    if (rowFrom > rowTo || columnFrom > columnTo || columnTo > TCells::kMaxColumn) continue;
    TRange& range = sheet.Ranges().Add();
    range.AddRect(rowFrom, rowTo, static_cast<uint8_t>(columnFrom), static_cast<uint8_t>(columnTo));
    range.MergeCells();
  }
}

void TXLSReader::ReadSheetProtection(TReaderBody& ABody) {
  // The 19 skipped bytes and the 2-byte options word make up the minimum of 21; a shorter record
  // leaves the protection unchanged.
  if (ABody.Remaining() < kSheetProtectionMinSize) return;
  ABody.Skip(kSheetProtectionOptionsOffset);
  CurrentSheet().SetProtectMode(ABody.U16());
}

}  // namespace qm::xlswriter
