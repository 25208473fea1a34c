// The page setup of a sheet: title ends and copying.
#include "xlswriter/xls_page_setup.h"

namespace qm::xlswriter {

// Records the print-title ends of a sheet's page setup and copies one setup into another. The
// owning sheet is set here only, so Assign carries over settings but leaves the target on its own
// sheet.
TPageSetup::TPageSetup(TSheet* ASheet) : FSheet(ASheet), FPrintArea(ASheet) {}

void TPageSetup::PrintTitleRows(int32_t RowFrom, int32_t RowTo) {
  FPrintRowsOnEachPageFrom = RowFrom;
  FPrintRowsOnEachPageTo = RowTo;
}

void TPageSetup::PrintTitleColumns(int32_t ColumnFrom, int32_t ColumnTo) {
  FPrintColumnsOnEachPageFrom = ColumnFrom;
  FPrintColumnsOnEachPageTo = ColumnTo;
}

void TPageSetup::Assign(const TPageSetup& ASource) {
  // Copying onto itself would append the print area's rectangles to their own list.
  if (&ASource == this) return;
  FPrintArea.Assign(ASource.FPrintArea);
  FPrintRowsOnEachPageFrom = ASource.FPrintRowsOnEachPageFrom;
  FPrintRowsOnEachPageTo = ASource.FPrintRowsOnEachPageTo;
  FPrintColumnsOnEachPageFrom = ASource.FPrintColumnsOnEachPageFrom;
  FPrintColumnsOnEachPageTo = ASource.FPrintColumnsOnEachPageTo;
  // The cast picks the base struct's own assignment, so a field added to TPageSetupOptions is
  // copied with no change here.
  static_cast<TPageSetupOptions&>(*this) = ASource;
}

}  // namespace qm::xlswriter
