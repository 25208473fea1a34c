// The window options of one sheet of any kind: selection, grid lines and
// headings, zoom, reference style and frozen or split panes. They live in WINDOW2,
// SCL, REFMODE and PANE. A getter gives a fixed default when its record is
// missing; a setter changes only a record that exists, except the zoom and
// the panes, which make their records.
#pragma once

#include <cstdint>

#include "gridxls/sheet_sections.h"

namespace qm::gridxls {

class TSheetWindowOptions {
 public:
  explicit TSheetWindowOptions(TGxSheet& aSheet) : FSheet(aSheet) {}

  bool Selected() const { return FSheet.Selected(); }
  void SetSelected(bool Value) { FSheet.SetSelected(Value); }
  bool ShowGridLines() const;
  void SetShowGridLines(bool Value);
  bool ShowGridHeaders() const;
  void SetShowGridHeaders(bool Value);
  // Percent, 100 without an SCL record.
  int32_t SheetZoom() const;
  // Makes the SCL record where the sheet's kind keeps one; stored within
  // 10..400.
  void SetSheetZoom(int32_t Value);
  bool IsR1C1() const;
  void SetIsR1C1(bool Value);

  // Freezes the rows above row and the columns left of col; (0, 0) unfreezes.
  void FreezePanes(int32_t row, int32_t col);
  // Splits the window at offsets in twentieths of a point; (0, 0) unsplits.
  void SplitWindow(int32_t xOffset, int32_t yOffset);
  void GetFrozenPanes(int32_t& row, int32_t& col) const;
  void GetSplitWindow(int32_t& xOffset, int32_t& yOffset) const;

 private:
  // Shows the panes at the splits, with a first visible row and column of
  // at least MinRow and MinCol and an active pane that exists.
  void PlacePane(int32_t RowSplit, int32_t ColSplit, int32_t MinRow, int32_t MinCol);

  TGxSheet& FSheet;
};

}  // namespace qm::gridxls
