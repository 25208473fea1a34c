// Row and column autofit: row heights and column widths recomputed from the
// cells' contents.
//
// The measures are estimates from each XF's font size, not rendered text:
// a line is as tall as the font's height scaled so that the standard
// 10-point font gives the standard 255-twip row, a text as tall as its
// lines, and as wide as its longest line in characters of that font plus a
// cell's margin. Values are measured as the text their XF's number format
// shows.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "gridxls/sheet_sections.h"
#include "gridxls/workbook_globals.h"

namespace qm::gridxls {

// Height of one cell's text in twips.
class TRowHeightCalc {
 public:
  explicit TRowHeightCalc(TWorkbookGlobals& aWg);
  // Row and Col are 1-based (Col -1 for the row itself).
  int32_t CalcCellHeight(int32_t Row, int32_t Col, std::u16string_view val, int32_t XF) const;

 private:
  std::vector<int32_t> XFHeight;  // the line height of each XF's font
};

// Width of one cell's text in 1/256 of a character.
class TColWidthCalc {
 public:
  explicit TColWidthCalc(TWorkbookGlobals& aWg);
  // 0 for an empty text.
  int32_t CalcCellWidth(int32_t Row, int32_t Col, std::u16string_view val, int32_t XF) const;

 private:
  std::vector<int32_t> XFFontHeight;  // each XF's font height in twips
};

// Rows Row1..Row2 (0-based) that have a ROW record and an automatic height
// (any height when Forced) get the height of their tallest cell, times
// Adjustment unless it is 1 or negative, at most 32767 twips. Unless
// KeepAutofit they are marked as having a height set by hand.
void RecalcRowHeights(TWorkSheet& Sheet, TWorkbookGlobals& Wg, int32_t Row1, int32_t Row2, bool Forced,
                      bool KeepAutofit, double Adjustment);
// Columns Col1..Col2 (0-based) that hold text get the width of their widest
// cell, times Adjustment as for rows, at most 65535; with IgnoreStrings the
// shared-string cells are not measured. Empty columns keep their width.
void RecalcColWidths(TWorkSheet& Sheet, TWorkbookGlobals& Wg, int32_t Col1, int32_t Col2, bool IgnoreStrings,
                     double Adjustment);

}  // namespace qm::gridxls
