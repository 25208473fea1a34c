// Screen measures of the spreadsheet library: the sizes it converts pixel
// widths and heights with, column widths in characters and 256ths of a
// character, points, and the extent of text drawn in a font of the
// workbook.
//
// The measures follow from the vertical pixel density of the screen. This
// library runs headless, so the density is the platform's screen density,
// 96 pixels per inch; SetScreenPixelsPerInch exists for callers (and tests)
// that know another one.
#pragma once

#include <cstdint>
#include <string_view>

namespace qm::xlswriter {

class TVirtualFontTable;

struct TScreenMeasures {
  int32_t PixelsPerInch;
  int32_t DefaultColumnWidthPx;
  int32_t DefaultRowHeightPx;
  int32_t CharacterWidthPx;
  int32_t ColumnPaddingPx;
  double NarrowColumnFactor;  // characters per pixel below 12 pixels
  double PointsPerPixel;
  int32_t DefaultCommentWidthPx;
  int32_t DefaultCommentHeightPx;
};

// The measures now in force (96 pixels per inch until set otherwise).
const TScreenMeasures& ScreenMeasures();
// Recomputes every measure for a screen density.
void SetScreenPixelsPerInch(int32_t PixelsPerInch);

double PixelsToColumnWidth(double Px);
// Not rounded: callers round.
double ColumnWidthToPixels(double Width);
// The COLINFO width of a column width in characters.
int32_t ColumnWidthTo256ths(double Width);
double Column256thsToWidth(double Units);
double PixelsToPoints(double Px);
double PointsToPixels(double Points);

struct TTextExtent {
  int32_t Width = 0;
  int32_t Height = 0;
  bool operator==(const TTextExtent&) const = default;
};

// The width and height in pixels of Text drawn with font FontIndex of
// FontTable; 0 x 0 for an empty text. Throws EListError for an index
// outside the table. The library runs without a display, so the extent is
// an estimate from the typical advance widths of a sans-serif face at the
// font's height and weight, not a measurement of the typeface itself.
TTextExtent GetTextExtent(std::u16string_view Text, int FontIndex, const TVirtualFontTable& FontTable);

}  // namespace qm::xlswriter
