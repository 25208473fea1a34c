// The workbook reader's handlers of data validations and hyperlinks.
#include <memory>

#include "xlswriter/ptg_parser.h"
#include "xlswriter/xls_cell_validation_record.h"
#include "xlswriter/xls_hyperlink.h"
#include "xlswriter/xls_reader.h"
#include "xlswriter/xls_reader_body.h"
#include "xlswriter/xls_workbook.h"

namespace qm::xlswriter {

// Decodes validation and hyperlink records completely before storing anything, so a decode that
// throws adds nothing to the sheet. A validation is handed over as an owned object, while a
// hyperlink becomes a text and a type set on the cells of its range.
void TXLSReader::ReadValidation(TReaderBody& ABody) {
  auto validation = std::make_unique<TCellValidation>();
  DecodeValidation(ABody.Bytes(ABody.Remaining()), *validation, PtgParser(), FOptions.RaiseErrorOnReadUnknownFormula,
                   static_cast<uint16_t>(FCurrentSheetIndex));
  CurrentSheet().CellValidations().AddItem(std::move(validation));
}

void TXLSReader::ReadHyperlink(TReaderBody& ABody) {
  TCellHyperlinkType type = TCellHyperlinkType::hltAuto;
  uint16_t rowFirst = 0;
  uint16_t rowLast = 0;
  uint16_t columnFirst = 0;
  uint16_t columnLast = 0;
  std::u16string text;
  DecodeHyperlink(ABody.Bytes(ABody.Remaining()), type, rowFirst, rowLast, columnFirst, columnLast, text);
  // A range outside the sheet or turned inside out links no cell.
  if (text.empty() || rowFirst > rowLast || columnFirst > columnLast || columnLast > TCells::kMaxColumn) return;
  TCells& cells = CurrentSheet().Cells();
  // The row counter is 32 bits wide because rowLast may be 65535: a uint16_t would wrap to 0 and
  // the loop would not end. Columns are already capped by kMaxColumn.
  for (uint32_t row = rowFirst; row <= rowLast; ++row) {
    for (uint16_t column = columnFirst; column <= columnLast; ++column) {
      auto cell = cells.GetItem(static_cast<uint16_t>(row), column);
      cell->SetHyperlink(text);
      cell->SetHyperlinkType(type);
    }
  }
}

}  // namespace qm::xlswriter
