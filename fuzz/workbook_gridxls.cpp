// A workbook opened by the grid's spreadsheet engine: every sheet's stored
// cells read with their formats and fonts, its column and row sizes and
// merges, the defined names, then the workbook saved again.
// What the engine accepts must bear all of this.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "gridxls/workbook.h"
#include "gridxls/xls_file.h"
#include "gridxls/xls_messages.h"
#include "platform/rt/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace qm;
  fuzz::QuietProgram();
  platform::TMemoryStream input(std::vector<uint8_t>(data, data + size));
  gridxls::TGxXLSFile file;
  file.Connect();
  try {
    file.LoadFromStream(input);
  } catch (const std::exception&) {
    return 0;
  }
  for (int32_t i = 0; i < file.FontListCount() && i < 8; ++i) file.GetFontList(i);
  for (int32_t i = 0; i < file.FormatListCount() && i < 32; ++i) file.GetFormatList(i);
  // The sheets are walked as a user clicks through them, and the sheet
  // that was active is active again for the save, as when the user goes back.
  const int32_t active = file.GetTWorkbook().ActiveSheet() + 1;
  for (int32_t sheet = 1; sheet <= file.SheetCount(); ++sheet) {
    file.SelectSheet(sheet);
    file.SetActiveSheet(sheet);
    if (!file.IsWorksheet(sheet)) continue;
    // The layout a grid import reads: sizes, hidden state and merges.
    for (int32_t col = 1; col <= 16; ++col) file.GetColumnWidthHiddenIsZero(col);
    for (int32_t row = 1; row <= 16; ++row) file.GetRowHeightHiddenIsZero(row);
    for (int32_t i = 0; i < file.CellMergedListCount() && i < 16; ++i) file.GetCellMergedList(i);
    const int32_t maxRow = file.MaxRow();
    for (int32_t row = 1; row <= maxRow && row <= 64; ++row) {
      for (int32_t i = 1; i <= file.ColIndexCount(row) && i <= 64; ++i) {
        const int32_t col = file.ColByIndex(row, i);
        file.GetCellValue(row, col);
        file.GetFormatList(file.GetCellFormat(row, col));
      }
    }
  }
  for (int32_t i = 1; i <= file.GetExcelNameCount() && i <= 16; ++i) {
    file.GetRangeName(i);
    file.GetRangeR1(i);
    file.GetRangeSheet(i);
  }
  file.SelectSheet(active);
  platform::TMemoryStream output;
  file.Save(false, u"saved-again.xls", {}, {}, &output);
  return 0;
}
