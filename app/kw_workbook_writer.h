// The spreadsheet writer behind the workbooks of key-word batches. The
// key-word layer fills a workbook through its own small interface
// (keywords::TKWWorkbook); this puts an Excel 97-2003 workbook of the
// spreadsheet library behind it, and installs it for every batch.
#pragma once

#include <memory>

#include "keywords/kw_batch_workbook.h"

namespace qm::xlswriter {
class TXLSFile;
}

namespace qm::app {

class TXLSKeyWordWorkbook final : public keywords::TKWWorkbook {
 public:
  TXLSKeyWordWorkbook();
  ~TXLSKeyWordWorkbook() override;

  int32_t SheetCount() const override;
  // A name the library refuses because another sheet has it gets " (n)".
  void AddSheet(const std::u16string& name) override;
  bool SetSheetName(int32_t sheet, const std::u16string& name) override;
  bool SetCell(int32_t sheet, int32_t row, int32_t col, const keywords::TKWCellValue& value, bool bold) override;
  // The library's faults (a refused name, a file that cannot be written)
  // come back as false: a batch goes on with its next text.
  bool SaveAs(const std::string& path) override;

 private:
  std::unique_ptr<xlswriter::TXLSFile> fFile;
};

// Makes every key-word batch that asks for a workbook write one of these.
void InstallKeyWordWorkbookWriter();

}  // namespace qm::app
