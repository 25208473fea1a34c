// The workbook: its tables, its sheets, clearing and protection.
#include "xlswriter/xls_workbook.h"

namespace qm::xlswriter {

// Builds, empties and protects a workbook whose sheets reach the shared tables through raw
// pointers in one common record. The tables are created before TSheets, and the record is filled
// before the first sheet is added. Clear repeats that wiring for its new tables, and protection is
// passed on to FProtection.
TWorkbook::TWorkbook(int32_t ASheetCount)
    : FFormatStrings(std::make_unique<TFormatStrings>()),
      FFontTable(std::make_unique<TVirtualFontTable>()),
      FXFTable(std::make_unique<TVirtualXFTable>()),
      FSheets(std::make_unique<TSheets>(this)) {
  PointCommonDataAtTables();
  for (int32_t Number = 1; Number <= ASheetCount; ++Number) {
    const std::string Name = "Sheet" + std::to_string(Number);
    FSheets->Add(std::u16string(Name.begin(), Name.end()));
  }
  if (ASheetCount > 0) FSheets->GetItem(0).SetSelected(true);
}

TWorkbook::~TWorkbook() = default;

void TWorkbook::PointCommonDataAtTables() {
  FCommonWorkbookCellData.FontTable = FFontTable.get();
  FCommonWorkbookCellData.XFTable = FXFTable.get();
  FCommonWorkbookCellData.FormatStringsTable = FFormatStrings.get();
  FCommonWorkbookCellData.Palette = &FPalette;
}

void TWorkbook::SetProcessingState(TXLSProcessingState State) {
  FCommonWorkbookCellData.ProcessingState = State;
}

TSheet* TWorkbook::SheetByName(const std::u16string& ASheetName) const {
  return FSheets->FindByName(ASheetName);
}

void TWorkbook::Clear() {
  // Sheets go first, while the tables their cells point into still exist; each assignment below
  // destroys the old table.
  FSheets->Clear();
  FFormatStrings = std::make_unique<TFormatStrings>();
  FFontTable = std::make_unique<TVirtualFontTable>();
  FXFTable = std::make_unique<TVirtualXFTable>();
  FLinkTable.Clear();
  // Needed after the three assignments: until now the record holds the addresses of the destroyed
  // tables.
  PointCommonDataAtTables();
  UnProtectWithoutPassword();
}

void TWorkbook::Protect(const std::string& APassword) { FProtection.Protect(APassword); }

bool TWorkbook::UnProtect(const std::string& APassword) {
  if (!FProtection.Matches(APassword)) return false;
  UnProtectWithoutPassword();
  return true;
}

void TWorkbook::UnProtectWithoutPassword() { FProtection.Clear(); }

}  // namespace qm::xlswriter
