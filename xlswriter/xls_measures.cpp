// Screen measures, column-width conversions and the text extent.
#include "xlswriter/xls_measures.h"

#include <cmath>

#include "xlswriter/xls_font.h"

namespace qm::xlswriter {

namespace {

// Converts between pixels, column widths in characters, 256ths of a character and points, and
// estimates the size of drawn text. The conversions and the estimate read one shared set of
// measures, gMeasures, which starts at 96 pixels per inch and is replaced as a whole by
// SetScreenPixelsPerInch. A result therefore belongs to the density in force when it was computed.
constexpr int32_t kStandardPixelsPerInch = 96;
constexpr double kNarrowColumnLimitPx = 11;
constexpr int32_t kPointsPerInch = 72;

TScreenMeasures MeasuresFor(int32_t pixelsPerInch) {
  const bool standard = pixelsPerInch == kStandardPixelsPerInch;
  TScreenMeasures m{};
  m.PixelsPerInch = pixelsPerInch;
  m.DefaultColumnWidthPx = standard ? 64 : 80;
  m.DefaultRowHeightPx = standard ? 17 : 22;
  m.CharacterWidthPx = standard ? 7 : 9;
  m.ColumnPaddingPx = standard ? 5 : 7;
  m.NarrowColumnFactor = standard ? 0.0834 : 0.0626;
  m.PointsPerPixel = standard ? 0.75 : 0.6;
  m.DefaultCommentWidthPx = 2 * m.DefaultColumnWidthPx;
  m.DefaultCommentHeightPx = 5 * m.DefaultRowHeightPx - 10;
  return m;
}

TScreenMeasures gMeasures = MeasuresFor(kStandardPixelsPerInch);

// The text extent is estimated from the advance widths of a proportional
// sans-serif face in fractions of the character height (em): narrow
// punctuation and thin letters, wide letters, capitals, full-width
// characters of East Asian scripts, and the common width of the rest.
double AdvanceInEm(char16_t c) {
  constexpr std::u16string_view kNarrow = u" !'(),./:;I[\\]`fijlrt|";
  constexpr std::u16string_view kWide = u"mwMW@%";
  if (kNarrow.find(c) != std::u16string_view::npos) return 0.28;
  if (kWide.find(c) != std::u16string_view::npos) return 0.86;
  if (c >= u'A' && c <= u'Z') return 0.68;
  if (c >= 0x1100 && (c <= 0x115F || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
                      (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60)))
    return 1.0;
  return 0.56;
}

bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

constexpr double kBoldWidening = 1.07;
constexpr double kLineHeightInEm = 1.15;

}  // namespace

const TScreenMeasures& ScreenMeasures() { return gMeasures; }

void SetScreenPixelsPerInch(int32_t PixelsPerInch) { gMeasures = MeasuresFor(PixelsPerInch); }

double PixelsToColumnWidth(double Px) {
  // At 96 pixels per inch the branches meet at one character: 12 pixels give (12 - 5) / 7 = 1, 11
  // pixels give 11 * 0.0834 = 0.917.
  if (Px > kNarrowColumnLimitPx) return (Px - gMeasures.ColumnPaddingPx) / gMeasures.CharacterWidthPx;
  return Px * gMeasures.NarrowColumnFactor;
}

double ColumnWidthToPixels(double Width) {
  if (Width >= 1) return Width * gMeasures.CharacterWidthPx + gMeasures.ColumnPaddingPx;
  return Width / gMeasures.NarrowColumnFactor;
}

int32_t ColumnWidthTo256ths(double Width) {
  // The padding is part of the result: at 96 pixels per inch a width of 10 is 75 pixels, and 75 /
  // 7 * 256 rounds to 2743.
  return static_cast<int32_t>(std::nearbyint(ColumnWidthToPixels(Width) / gMeasures.CharacterWidthPx * 256));
}

double Column256thsToWidth(double Units) { return PixelsToColumnWidth(Units / 256 * gMeasures.CharacterWidthPx); }

double PixelsToPoints(double Px) { return Px * gMeasures.PointsPerPixel; }

double PointsToPixels(double Points) { return Points / gMeasures.PointsPerPixel; }

TTextExtent GetTextExtent(std::u16string_view Text, int FontIndex, const TVirtualFontTable& FontTable) {
  if (Text.empty()) return {};
  const TFontData font = FontTable.FontAt(FontIndex);
  // Rounded before it scales both results: height 10 at 96 pixels per inch gives 13, so "Ab" at
  // 1.24 em is 16 by 15 pixels.
  const double characterHeight = std::nearbyint(static_cast<double>(font.Height) * gMeasures.PixelsPerInch / kPointsPerInch);
  double ems = 0;
  // A surrogate pair counts once, through its high half, which gets the common 0.56.
  for (char16_t c : Text)
    if (!IsLowSurrogate(c)) ems += AdvanceInEm(c);
  if (font.Bold) ems *= kBoldWidening;
  return {static_cast<int32_t>(std::nearbyint(ems * characterHeight)),
          static_cast<int32_t>(std::nearbyint(characterHeight * kLineHeightInEm))};
}

}  // namespace qm::xlswriter
