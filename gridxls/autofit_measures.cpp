// Row and column autofit from estimates of the text's size in each XF's
// font.
#include "gridxls/autofit_measures.h"

#include <algorithm>
#include <cmath>

#include "gridxls/label_records.h"
#include "gridxls/number_format.h"
#include "gridxls/rowcol_ops_attributes.h"
#include "gridxls/xf_records.h"

namespace qm::gridxls {

namespace {

// The standard font (10 points, 200 twips) gives the standard row of 255
// twips and characters of 256 width units.
constexpr int32_t kStandardFontHeight = 200;
constexpr int32_t kStandardRowHeight = 255;
constexpr int32_t kCharWidthUnits = 256;
// A cell's left and right margin together: about 5 pixels of 256/7 units.
constexpr int32_t kCellMarginUnits = 183;
// Row heights are stored through a cast to 16 bits, which this limit keeps lossless.
constexpr int32_t kMaxRowHeight = 32767;
constexpr int32_t kMaxColWidth = 65535;

// Gives one height for each XF, in XF order, so that a cell's XF number can index the result
// directly. An XF that is missing or whose font cannot be found still gets an entry, the standard
// 200.
std::vector<int32_t> FontHeightPerXF(TWorkbookGlobals& Wg) {
  std::vector<int32_t> heights;
  TFontRecordList& fonts = Wg.Fonts();
  for (int32_t x = 0; x < Wg.XF().Count(); ++x) {
    int32_t height = kStandardFontHeight;
    if (const TXFRecord* xf = Wg.XF().Items(x)) {
      const int32_t position = xf->GetActualFontIndex(fonts);
      if (position >= 0 && position < fonts.Count() && fonts.Items(position) != nullptr)
        height = fonts.Items(position)->Height();
    }
    // A font height of zero or less would make text measure as nothing, so it is replaced by the
    // standard one.
    heights.push_back(height > 0 ? height : kStandardFontHeight);
  }
  return heights;
}

// A cell is as wide as the text its number format shows: 1/3 under "0.00"
// is "0.33", a date serial under "dd/mm/yyyy" is ten characters, not five.
class TShownText {
 public:
  // The format strings are gathered once, so measuring a cell needs only an index. A missing XF
  // adds an empty string, which keeps the later positions in step with the XF numbers.
  explicit TShownText(TWorkbookGlobals& Wg) : Dates1904(Wg.Is1904()) {
    for (int32_t x = 0; x < Wg.XF().Count(); ++x) {
      const TXFRecord* xf = Wg.XF().Items(x);
      Formats.push_back(xf != nullptr ? xf->GxFormat(Wg.Fonts(), Wg.Formats()).Format : u"");
    }
  }
  // An XF number outside the list formats the value with an empty format. The colour the formatter
  // reports is not needed for measuring.
  std::u16string Of(const TXlsVariant& Value, int32_t XF) const {
    std::u16string_view format;
    if (XF >= 0 && XF < static_cast<int32_t>(Formats.size())) format = Formats[static_cast<size_t>(XF)];
    TXlsColor color = 0;
    return XlsFormatValue(Value, format, Dates1904, color).Text;
  }

 private:
  bool Dates1904;
  std::vector<std::u16string> Formats;
};

int32_t HeightOf(const std::vector<int32_t>& Heights, int32_t XF) {
  return XF >= 0 && XF < static_cast<int32_t>(Heights.size()) ? Heights[static_cast<size_t>(XF)]
                                                              : kStandardFontHeight;
}

// Only line feeds count, so "a\r\nb" has two lines, an empty text has one, and a line feed at the
// end adds one more.
int32_t LineCount(std::u16string_view Text) {
  return 1 + static_cast<int32_t>(std::count(Text.begin(), Text.end(), u'\n'));
}

// Counts UTF-16 units, leaving out carriage returns: "ab\r\ncde" gives 3. A character stored as a
// surrogate pair counts as two.
int32_t LongestLine(std::u16string_view Text) {
  int32_t longest = 0, current = 0;
  for (char16_t c : Text) {
    if (c == u'\n') current = 0;
    else if (c != u'\r') longest = std::max(longest, ++current);
  }
  return longest;
}

// Adjustment scales unless it is 1 or negative; halves round to even.
int32_t Adjusted(int64_t Value, double Adjustment, int32_t Max) {
  double v = static_cast<double>(Value);
  // With the default rounding mode, 255 times 1.5 is 382.5 and becomes 382. An adjustment of 0 is
  // applied too and gives 0.
  if (Adjustment != 1 && Adjustment >= 0) v = std::nearbyint(v * Adjustment);
  // The limit is applied before the cast, so a large product cannot overflow the 32-bit result.
  return static_cast<int32_t>(std::min(v, static_cast<double>(Max)));
}

}  // namespace

// Turns each font height into a line height, rounded up: 200 gives 255, and 220 gives 280.5, which
// becomes 281. The product is taken in 64 bits so that a large font height cannot overflow it.
TRowHeightCalc::TRowHeightCalc(TWorkbookGlobals& aWg) {
  for (int32_t height : FontHeightPerXF(aWg))
    XFHeight.push_back(static_cast<int32_t>((int64_t{height} * kStandardRowHeight + kStandardFontHeight - 1) /
                                            kStandardFontHeight));
}

// Row and column play no part in the estimate. An unknown XF falls back to the standard 255 twips
// per line.
int32_t TRowHeightCalc::CalcCellHeight(int32_t, int32_t, std::u16string_view val, int32_t XF) const {
  const int32_t line = XF >= 0 && XF < static_cast<int32_t>(XFHeight.size()) ? XFHeight[static_cast<size_t>(XF)]
                                                                              : kStandardRowHeight;
  return line * LineCount(val);
}

TColWidthCalc::TColWidthCalc(TWorkbookGlobals& aWg) : XFFontHeight(FontHeightPerXF(aWg)) {}

// Ten characters in the standard font give 10 * 256 + 183 = 2743 units; at a font height of 400
// they give 5120 + 183 = 5303.
int32_t TColWidthCalc::CalcCellWidth(int32_t, int32_t, std::u16string_view val, int32_t XF) const {
  const int32_t chars = LongestLine(val);
  // Returning before the margin is added lets the caller tell a column without text from one with
  // narrow text.
  if (chars == 0) return 0;
  const int64_t units = int64_t{chars} * kCharWidthUnits * HeightOf(XFFontHeight, XF) / kStandardFontHeight;
  return static_cast<int32_t>(std::min<int64_t>(units + kCellMarginUnits, kMaxColWidth));
}

void RecalcRowHeights(TWorkSheet& Sheet, TWorkbookGlobals& Wg, int32_t Row1, int32_t Row2, bool Forced,
                      bool KeepAutofit, double Adjustment) {
  // Both helpers go through the whole XF list when built, so they are made once, ahead of the
  // loop.
  const TRowHeightCalc calc(Wg);
  const TShownText shown(Wg);
  TRowRecordList& rows = Sheet.Cells().RowList();
  TCellList& cells = Sheet.Cells().CellList();
  // The range is cut to the 65536 rows a BIFF8 sheet can have.
  for (int32_t r = std::max(Row1, 0); r <= std::min(Row2, 65535); ++r) {
    if (!rows.HasRow(r)) continue;
    TRowRecord* row = rows.Items(r);
    if (!Forced && !row->IsAutoHeight()) continue;
    // An empty text still counts as one line, so the row's own font sets the least height, even
    // for a row without cells.
    int64_t h = calc.CalcCellHeight(r + 1, -1, u"", row->XF());
    // The row list can reach further down than the cell list, so the index is checked before the
    // cells are fetched.
    if (r < cells.Count())
      if (const TCellRecordList* line = cells.Items(r))
        for (int32_t i = 0; i < line->Count(); ++i) {
          const TCellRecord* cell = line->Items(i);
          if (cell == nullptr) continue;
          const TXlsCellValue value = cells.GetValue(r, cell->Column());
          h = std::max<int64_t>(h, calc.CalcCellHeight(r + 1, cell->Column() + 1, shown.Of(value.Value, cell->XF()), cell->XF()));
        }
    // The adjustment is applied once, to the tallest cell's height, and not cell by cell.
    row->SetHeight(static_cast<uint16_t>(Adjusted(h, Adjustment, kMaxRowHeight)));
    if (!KeepAutofit) row->ManualHeight();
  }
}

void RecalcColWidths(TWorkSheet& Sheet, TWorkbookGlobals& Wg, int32_t Col1, int32_t Col2, bool IgnoreStrings,
                     double Adjustment) {
  const TColWidthCalc calc(Wg);
  const TShownText shown(Wg);
  TCellList& cells = Sheet.Cells().CellList();
  TRowColAttributes attributes(Sheet);
  // BIFF8 columns run from 0 to 255, and the range is cut to that.
  for (int32_t c = std::max(Col1, 0); c <= std::min(Col2, 255); ++c) {
    int64_t w = 0;
    // Cells are kept by row, so each column needs a pass over all rows, with a search in each.
    for (int32_t r = cells.Count() - 1; r >= 0; --r) {
      TCellRecordList* line = cells.Items(r);
      int32_t index = 0;
      if (line == nullptr || !line->Find(c, index)) continue;
      const TCellRecord* cell = line->Items(index);
      // The test is on the record class, so text held in another kind of record, such as a
      // formula's result, is still measured.
      if (IgnoreStrings && dynamic_cast<const TLabelSSTRecord*>(cell) != nullptr) continue;
      const TXlsCellValue value = cells.GetValue(r, c);
      w = std::max<int64_t>(w, calc.CalcCellWidth(r + 1, c + 1, shown.Of(value.Value, cell->XF()), cell->XF()));
    }
    const int32_t width = Adjusted(w, Adjustment, kMaxColWidth);
    // A width of 0 means nothing was measured, and the column is left alone. An adjustment of 0
    // ends here too, whereas for rows it sets the height to 0.
    if (width > 0) attributes.SetColWidth(c, width);
  }
}

}  // namespace qm::gridxls
