// The window options of a sheet, read from and written to its WINDOW2,
// SCL, REFMODE and PANE records.
#include "gridxls/sheet_window_options.h"

#include <algorithm>

namespace qm::gridxls {

// Passes each option straight to a record of the sheet, testing the pointer first because a sheet
// may lack the record. Frozen and split panes share one pane record, and the frozen flag in the
// window record tells which of the two it describes. FreezePanes and SplitWindow therefore set the
// flag and the pane together, and GetFrozenPanes and GetSplitWindow consult both.
bool TSheetWindowOptions::ShowGridLines() const {
  return FSheet.FWindow2 == nullptr || FSheet.FWindow2->ShowGridLines();
}

void TSheetWindowOptions::SetShowGridLines(bool Value) {
  if (FSheet.FWindow2 != nullptr) FSheet.FWindow2->SetShowGridLines(Value);
}

bool TSheetWindowOptions::ShowGridHeaders() const {
  return FSheet.FWindow2 == nullptr || FSheet.FWindow2->ShowGridHeaders();
}

void TSheetWindowOptions::SetShowGridHeaders(bool Value) {
  if (FSheet.FWindow2 != nullptr) FSheet.FWindow2->SetShowGridHeaders(Value);
}

int32_t TSheetWindowOptions::SheetZoom() const { return FSheet.FZoom != nullptr ? FSheet.FZoom->Zoom() : 100; }

void TSheetWindowOptions::SetSheetZoom(int32_t Value) {
  if (FSheet.FZoom == nullptr) FSheet.AddZoomRecord();
  // Tested again because AddZoomRecord makes no record for some kinds of sheet.
  if (FSheet.FZoom != nullptr) FSheet.FZoom->SetZoom(Value);
}

bool TSheetWindowOptions::IsR1C1() const { return FSheet.FRefMode != nullptr && FSheet.FRefMode->IsR1C1(); }

void TSheetWindowOptions::SetIsR1C1(bool Value) {
  if (FSheet.FRefMode != nullptr) FSheet.FRefMode->SetIsR1C1(Value);
}

void TSheetWindowOptions::PlacePane(int32_t RowSplit, int32_t ColSplit, int32_t MinRow, int32_t MinCol) {
  TPaneRecord* pane = FSheet.FPane;
  if (pane == nullptr) return;
  pane->SetRowSplit(static_cast<uint16_t>(RowSplit));
  pane->SetColSplit(static_cast<uint16_t>(ColSplit));
  // The first visible row is only ever raised here: with MinRow 3, a value of 1 becomes 3, while
  // 10 stays.
  if (pane->FirstVisibleRow() < MinRow) pane->SetFirstVisibleRow(static_cast<uint16_t>(MinRow));
  if (pane->FirstVisibleCol() < MinCol) pane->SetFirstVisibleCol(static_cast<uint16_t>(MinCol));
  pane->EnsureSelectedVisible();
}

void TSheetWindowOptions::FreezePanes(int32_t row, int32_t col) {
  // Past the last row or column nothing could be shown below or right of
  // the freeze; the record fields are 16-bit.
  row = std::clamp(row, 0, 65535);
  col = std::clamp(col, 0, 255);
  const bool frozen = row > 0 || col > 0;
  if (FSheet.FWindow2 != nullptr) {
    FSheet.FWindow2->SetIsFrozen(frozen);
    FSheet.FWindow2->SetIsFrozenButNoSplit(frozen);
  }
  // Must come before PlacePane, which does nothing while the pane pointer is null.
  FSheet.SetPaneRecord(frozen);
  // FreezePanes(3, 0) gives a row split of 3, a column split of 0, and minimums of 3 and 1.
  PlacePane(row, col, std::max(row, 1), std::max(col, 1));
}

void TSheetWindowOptions::SplitWindow(int32_t xOffset, int32_t yOffset) {
  xOffset = std::clamp(xOffset, 0, 65535);
  yOffset = std::clamp(yOffset, 0, 65535);
  const bool split = xOffset > 0 || yOffset > 0;
  if (FSheet.FWindow2 != nullptr) {
    FSheet.FWindow2->SetIsFrozen(false);
    FSheet.FWindow2->SetIsFrozenButNoSplit(false);
  }
  FSheet.SetPaneRecord(split);
  // The order turns round here: the vertical offset is the row split, the horizontal one the
  // column split.
  PlacePane(yOffset, xOffset, 1, 1);
}

void TSheetWindowOptions::GetFrozenPanes(int32_t& row, int32_t& col) const {
  row = col = 0;
  // Without a window record a pane counts as frozen, and GetSplitWindow then returns zeros, so one
  // pane is not reported as both.
  const bool frozen = FSheet.FWindow2 == nullptr || FSheet.FWindow2->IsFrozen();
  if (FSheet.FPane == nullptr || !frozen) return;
  row = FSheet.FPane->RowSplit();
  col = FSheet.FPane->ColSplit();
}

void TSheetWindowOptions::GetSplitWindow(int32_t& xOffset, int32_t& yOffset) const {
  xOffset = yOffset = 0;
  if (FSheet.FPane == nullptr || FSheet.FWindow2 == nullptr || FSheet.FWindow2->IsFrozen()) return;
  xOffset = FSheet.FPane->ColSplit();
  yOffset = FSheet.FPane->RowSplit();
}

}  // namespace qm::gridxls
