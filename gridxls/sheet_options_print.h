// The print and page options of a sheet. TSheetPageOptions holds those of
// every kind of sheet: grid lines, header and footer, margins;
// TSheetPrintOptions adds a worksheet's: the SETUP fields, centring, the
// WSBOOL switches and the printer driver settings (PLS). A getter gives a
// fixed default when its record is missing; a setter changes only a record
// that exists, except the margins and the printer driver settings, which
// make their records.
#pragma once

#include <cstdint>
#include <string>

#include "gridxls/file_values.h"
#include "gridxls/sheet_sections.h"

namespace qm::gridxls {

class TSheetPageOptions {
 public:
  explicit TSheetPageOptions(TGxSheet& aSheet) : FSheet(aSheet) {}

  bool PrintGridLines() const;
  void SetPrintGridLines(bool Value);
  std::u16string PageHeader() const;
  void SetPageHeader(std::u16string_view Value);
  std::u16string PageFooter() const;
  void SetPageFooter(std::u16string_view Value);

  // Sides without their record read 19 mm (left, right) and 25 mm (top,
  // bottom); header and footer 0 without SETUP.
  TXlsMargins Margins() const;
  // A missing side gets its record in the sheet's print records, after the
  // last margin, VCENTER or DEFAULTROWHEIGHT record, in the order left,
  // right, top, bottom.
  void SetMargins(const TXlsMargins& Value);

 private:
  TMarginRecord* MakeMargin(uint16_t Id);

  TGxSheet& FSheet;
};

class TSheetPrintOptions final : public TSheetPageOptions {
 public:
  explicit TSheetPrintOptions(TWorkSheet& aSheet) : TSheetPageOptions(aSheet), FSheet(aSheet) {}

  int32_t PrintNumberOfHorizontalPages() const;
  void SetPrintNumberOfHorizontalPages(int32_t Value);
  int32_t PrintNumberOfVerticalPages() const;
  void SetPrintNumberOfVerticalPages(int32_t Value);
  // The next five take 0..65535; any other value raises "The index "%d" of
  // the property "%s" is not in the range %d-%d".
  int32_t PrintScale() const;
  void SetPrintScale(int32_t Value);
  int32_t PrintCopies() const;
  void SetPrintCopies(int32_t Value);
  int32_t PrintPaperSize() const;
  void SetPrintPaperSize(int32_t Value);
  int32_t PrintXResolution() const;
  void SetPrintXResolution(int32_t Value);
  int32_t PrintYResolution() const;
  void SetPrintYResolution(int32_t Value);
  int32_t PrintOptions() const;
  void SetPrintOptions(int32_t Value);

  bool PrintToFit() const;
  void SetPrintToFit(bool Value);
  bool PrintHCentered() const;
  void SetPrintHCentered(bool Value);
  bool PrintVCentered() const;
  void SetPrintVCentered(bool Value);
  bool OutlineSummaryRowsBelowDetail() const;
  void SetOutlineSummaryRowsBelowDetail(bool Value);
  bool OutlineSummaryColsRightOfDetail() const;
  void SetOutlineSummaryColsRightOfDetail(bool Value);
  bool OutlineAutomaticStyles() const;
  void SetOutlineAutomaticStyles(bool Value);

  // (0, no data) without a PLS record.
  TPrinterDriverSettings PrinterDriverSettings() const;
  // Empty data removes the printer driver settings; other data replaces
  // them, placed before SETUP, and marks the SETUP printer fields valid.
  void SetPrinterDriverSettings(const TPrinterDriverSettings& Value);

 private:
  // The SETUP record, once Value has passed the range test for Name.
  TSetupRecord* CheckedSetup(int32_t Value, std::u16string_view Name) const;
  void RemovePrinterDriverSettings();

  TWorkSheet& FSheet;
};

}  // namespace qm::gridxls
