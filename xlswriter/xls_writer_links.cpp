// Registering a workbook's sheets and defined names in its link table
// before a save, so that the NAME records can be written.
#include <vector>

#include "xlswriter/xls_cell_ref.h"
#include "xlswriter/xls_cell_validation_record.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_text.h"
#include "xlswriter/xls_workbook.h"
#include "xlswriter/xls_writer.h"

namespace qm::xlswriter {

namespace {


bool IsSet(int32_t AFrom, int32_t ATo) { return AFrom != kPrintTitleNotSet && ATo != kPrintTitleNotSet; }

// The rows and columns printed on every page, across the whole sheet.
TRangeRects PrintTitles(const TPageSetup& APage) {
  TRangeRects titles;
  const int32_t rowFrom = APage.PrintRowsOnEachPageFrom();
  const int32_t rowTo = APage.PrintRowsOnEachPageTo();
  if (IsSet(rowFrom, rowTo)) {
    if (!IsValidRow(rowFrom) || !IsValidRow(rowTo)) throw EXLSError(TXLSErrorCode::EXLS_BADROWCOL);
    titles.AddRect(static_cast<uint16_t>(rowFrom), static_cast<uint16_t>(rowTo), 0, kLastColumn);
  }
  const int32_t columnFrom = APage.PrintColumnsOnEachPageFrom();
  const int32_t columnTo = APage.PrintColumnsOnEachPageTo();
  if (IsSet(columnFrom, columnTo)) {
    if (!IsValidColumn(columnFrom) || !IsValidColumn(columnTo)) throw EXLSError(TXLSErrorCode::EXLS_BADROWCOL);
    titles.AddRect(0, kLastRow, static_cast<uint8_t>(columnFrom), static_cast<uint8_t>(columnTo));
  }
  return titles;
}

}  // namespace

void TXLSWriter::PrepareLinkTable() {
  TXLSLinkTable& links = FWorkbook.LinkTable();
  TSheets& sheets = FWorkbook.Sheets();
  for (int32_t s = 0; s < sheets.Count(); ++s) links.LocalDocument().AddSheetName(sheets.GetItem(s).Name());
  links.AddLocalSheetIndexes();

  for (int32_t s : sheets.IndexesInNameOrder()) {
    const TSheet& sheet = sheets.GetItem(s);
    const auto sheetIndex = static_cast<uint16_t>(s);
    for (int r = 0; r < sheet.Ranges().RangesCount(); ++r) {
      const TRange& range = sheet.Ranges().GetItem(r);
      if (!range.Name().empty())
        links.LocalDocument().AddName(range.Name(), &range, TXLSBuiltInName::binNoName, sheetIndex);
    }
    const TRange& printArea = sheet.PageSetup().PrintArea();
    if (!printArea.Empty())
      links.LocalDocument().AddName(u"", &printArea, TXLSBuiltInName::binPrintArea, sheetIndex);
    const TRangeRects titles = PrintTitles(sheet.PageSetup());
    if (titles.RectsCount() > 0)
      links.LocalDocument().AddName(u"", &titles, TXLSBuiltInName::binPrintTitles, sheetIndex);
  }

  // Every document, name and reference item a formula needs is in the
  // table before the first record is written.
  for (int32_t s = 0; s < sheets.Count(); ++s) {
    const TCells& cells = sheets.GetItem(s).Cells();
    for (int c = 0; c < cells.Count(); ++c)
      if (!cells.GetItemByIndex(c)->Formula().empty()) FFormulaParser.Parse(cells.GetItemByIndex(c)->Formula());
    const TCellValidations& validations = sheets.GetItem(s).CellValidations();
    for (int v = 0; v < validations.Count(); ++v) EncodeValidation(validations.GetItem(v), FFormulaParser);
  }
}

}  // namespace qm::xlswriter
