// A workbook opened by the spreadsheet writer's reader, as the program
// opens one to add to it: every cell's value and format looked at, then the
// workbook saved again. What the reader accepts must bear all of this.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/rt/stream.h"
#include "xlswriter/xls_cell.h"
#include "xlswriter/xls_file.h"
#include "xlswriter/xls_sheet.h"
#include "xlswriter/xls_workbook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace qm;
  fuzz::QuietProgram();
  platform::TMemoryStream input(std::vector<uint8_t>(data, data + size));
  xlswriter::TXLSFile file;
  try {
    file.OpenStream(&input);
  } catch (const std::exception&) {
    return 0;
  }
  xlswriter::TSheets& sheets = file.Workbook().Sheets();
  for (int32_t s = 0; s < sheets.Count(); ++s) {
    const xlswriter::TCells& cells = sheets.GetItem(s).Cells();
    for (int i = 0; i < cells.Count() && i < 256; ++i) {
      const xlswriter::TCell& cell = *cells.GetItemByIndex(i);
      cell.ValueAsString();
      cell.FontName();
      cell.FontBold();
      cell.FormatStringIndex();
      cell.HAlign();
    }
  }
  platform::TMemoryStream output;
  file.SaveToStream(output);
  return 0;
}
