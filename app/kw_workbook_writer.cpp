// The key-word batch workbook on the spreadsheet library.
#include "app/kw_workbook_writer.h"

#include "platform/rt/utf.h"
#include "xlswriter/xls_cell.h"
#include "xlswriter/xls_cells.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_file.h"
#include "xlswriter/xls_sheet.h"
#include "xlswriter/xls_sheets.h"
#include "xlswriter/xls_workbook.h"

namespace qm::app {

// The facade starts with a sheet of its own; the batch names and fills
// every sheet it uses, so it begins with none.
TXLSKeyWordWorkbook::TXLSKeyWordWorkbook() : fFile(std::make_unique<xlswriter::TXLSFile>()) { fFile->Clear(); }

TXLSKeyWordWorkbook::~TXLSKeyWordWorkbook() = default;

int32_t TXLSKeyWordWorkbook::SheetCount() const { return fFile->Workbook().Sheets().Count(); }

// A batch renames its sheets as it fills them, so a placeholder name may
// meet a name given earlier: the sheet is then added under the first free
// variant of it.
void TXLSKeyWordWorkbook::AddSheet(const std::u16string& name) {
  xlswriter::TSheets& sheets = fFile->Workbook().Sheets();
  std::u16string candidate = name;
  for (int32_t n = 2;; ++n) {
    try {
      sheets.Add(candidate);
      return;
    } catch (const xlswriter::EXLSError&) {
      if (n > sheets.Count() + 2) throw;
      candidate = name.substr(0, kMaxSheetName - 6) + u" (" + platform::Utf8ToUtf16(std::to_string(n)) + u")";
    }
  }
}

bool TXLSKeyWordWorkbook::SetSheetName(int32_t sheet, const std::u16string& name) {
  if (sheet < 0 || sheet >= SheetCount()) return false;
  try {
    fFile->Workbook().Sheets().GetItem(sheet).SetName(name);
    return true;
  } catch (const xlswriter::Exception&) {
    return false;
  }
}

bool TXLSKeyWordWorkbook::SetCell(int32_t sheet, int32_t row, int32_t col, const keywords::TKWCellValue& value,
                                  bool bold) {
  if (sheet < 0 || sheet >= SheetCount() || row < 0 || row > 0xFFFF || col < 0 || col >= kMaxColumns) return false;
  auto cell = fFile->Workbook().Sheets().GetItem(sheet).Cells().GetItem(static_cast<uint16_t>(row),
                                                                         static_cast<uint16_t>(col));
  if (const auto* text = std::get_if<std::u16string>(&value))
    cell->SetValue(xlswriter::TCellValue(*text));
  else
    cell->SetValue(xlswriter::TCellValue(std::get<double>(value)));
  if (bold) cell->SetFontBold(true);
  return true;
}

bool TXLSKeyWordWorkbook::SaveAs(const std::string& path) {
  try {
    fFile->SaveAs(platform::Utf8ToUtf16(path));
    return true;
  } catch (const xlswriter::Exception&) {
    return false;
  }
}

void InstallKeyWordWorkbookWriter() {
  keywords::KWWorkbookMaker = [] { return std::make_unique<TXLSKeyWordWorkbook>(); };
}

}  // namespace qm::app
