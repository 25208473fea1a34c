// The worksheet substream of one sheet: BOF, index, page breaks, page
// setup, protection, columns, dimensions, rows, cells, drawings, window,
// panes, merged cells, hyperlinks, data validations and EOF, in the
// order readers expect.
#pragma once

#include <cstdint>
#include <vector>

namespace qm::xlswriter {

class TBiffRecordWriter;
class TMSOData;
class TSheet;
class TWriterProgress;
class TXLSFormulaParser;

struct TSheetWriteContext {
  // The XF index of table entry i is DefaultXFCount + i.
  uint16_t DefaultXFCount = 0;
  // The SST index of each cell of the sheet's store, in store order.
  const std::vector<uint32_t>* SSTIndex = nullptr;
  // Where the sheet's BOUNDSHEET keeps the offset of its BOF.
  int64_t BoundSheetOffsetField = 0;
  // Compiles the formulas of the cells and of the data validations.
  TXLSFormulaParser* FormulaParser = nullptr;
  // The pictures and comment boxes of the workbook.
  const TMSOData* Drawings = nullptr;
};

// Patches the sheet's BOUNDSHEET offset, then writes the substream; the
// progress moves on after every cell record.
void WriteSheet(const TSheet& ASheet, const TSheetWriteContext& AContext, TWriterProgress& AProgress,
                TBiffRecordWriter& ARecords);

// The page-setup and sheet-protection records, SETUP to FEATHEADR
// (xls_sheet_writer_page).
void WritePageSetupRecords(const TSheet& ASheet, TBiffRecordWriter& ARecords);

}  // namespace qm::xlswriter
