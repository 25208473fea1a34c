// TWorkbook: the in-memory workbook: an ordered list of named sheets and
// the workbook-wide tables every cell points into (number formats, fonts,
// cell formats, palette), the link table, and workbook protection.
//
// Every sheet, store and item reaches the tables through one shared record
// held here (CommonWorkbookCellData); Clear replaces the tables and points
// the record at the new ones, so the record's address never changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "xlswriter/xls_format.h"
#include "xlswriter/xls_link_table.h"
#include "xlswriter/xls_sheets.h"
#include "xlswriter/xls_workbook_protection.h"

namespace qm::xlswriter {

class TWorkbook {
 public:
  // ASheetCount sheets named "Sheet1", "Sheet2", ..., the first one
  // selected; none for a count of 0 or less.
  explicit TWorkbook(int32_t ASheetCount);
  ~TWorkbook();
  TWorkbook(const TWorkbook&) = delete;
  TWorkbook& operator=(const TWorkbook&) = delete;

  TSheets& Sheets() { return *FSheets; }
  const TSheets& Sheets() const { return *FSheets; }
  TFormatStrings& FormatStrings() { return *FFormatStrings; }
  TVirtualFontTable& FontTable() { return *FFontTable; }
  TVirtualXFTable& XFTable() { return *FXFTable; }
  TXLSLinkTable& LinkTable() { return FLinkTable; }
  TXLPalette& Palette() { return FPalette; }
  TCommonWorkbookCellData* CommonWorkbookCellData() { return &FCommonWorkbookCellData; }

  TXLSProcessingState ProcessingState() const { return FCommonWorkbookCellData.ProcessingState; }
  // The reader sets psReading before it fills the workbook and
  // psDataFromFile when it is done; new cells and value texts follow it.
  void SetProcessingState(TXLSProcessingState State);

  // The first sheet with exactly this name (letter case counts), or
  // nullptr.
  TSheet* SheetByName(const std::u16string& ASheetName) const;

  // No sheets, fresh number-format, font and cell-format tables, an empty
  // link table and no protection; the palette and the processing state
  // stay.
  void Clear();

  bool IsProtected() const { return FProtection.IsProtected(); }
  uint16_t ProtectPasswordHash() const { return FProtection.Hash(); }
  void SetProtectPasswordHash(uint16_t Value) { FProtection.SetHash(Value); }
  // Throws Exception for a password of more than 15 characters; the
  // workbook is then unchanged.
  void Protect(const std::string& APassword);
  // True, and no longer protected, when the password's hash is the stored
  // one; otherwise False and nothing changes.
  bool UnProtect(const std::string& APassword);
  void UnProtectWithoutPassword();

 private:
  void PointCommonDataAtTables();

  std::unique_ptr<TFormatStrings> FFormatStrings;
  std::unique_ptr<TVirtualFontTable> FFontTable;
  std::unique_ptr<TVirtualXFTable> FXFTable;
  TXLSLinkTable FLinkTable;
  TXLPalette FPalette;
  TCommonWorkbookCellData FCommonWorkbookCellData;
  TPasswordProtection FProtection;
  // Last, so that the sheets go before the tables they point into.
  std::unique_ptr<TSheets> FSheets;
};

}  // namespace qm::xlswriter
