// TListGridExcelSource: the list grid's cells, looks and sizes as the
// workbook bridge asks for them.
#include "views/list_grid_excel_source.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/window/system_colours.h"
#include "views/printer_rec.h"

namespace qm::views {

namespace {

using datamodel::TDataKind;
using gridxls::TGvHAlignment;

// Codes without a case, 1 among them, align left.
TGvHAlignment HorizontalOf(uint8_t alignment) {
  switch (alignment) {
    case 0: return TGvHAlignment::Center;
    case 2:
    case 3:
    case 7: return TGvHAlignment::Right;
    default: return TGvHAlignment::Left;
  }
}

// Builds the workbook font from the grid's font and the cell's own style bits. An empty font name
// keeps the default name of TGvFont.
gridxls::TGvFont FontOf(const platform::TFont& font, platform::TColor colour, uint8_t cellStyle) {
  gridxls::TGvFont result;
  if (!font.Name.empty()) result.Name = font.Name;
  result.PixelsPerInch = kScreenPixelsPerInch;
  // Points become pixels, negative because a negative height measures the characters rather than
  // the whole line. At 96 pixels per inch, 10 points give 13.33, so -13.
  result.Height = -static_cast<int32_t>(std::lround(font.Size * kScreenPixelsPerInch / 72.0));
  result.Color = platform::ColorToRGB(colour);
  // A style is on when either the grid's font or the cell asks for it; a cell cannot switch off
  // what the font has.
  const auto has = [&](platform::TFontStyle s, uint8_t cellBit) {
    return platform::HasStyle(font.Style, s) || (cellStyle & cellBit) != 0;
  };
  result.Style = {has(platform::TFontStyle::fsBold, fsBold), has(platform::TFontStyle::fsItalic, fsItalic),
                  has(platform::TFontStyle::fsUnderline, fsUnderline),
                  has(platform::TFontStyle::fsStrikeOut, fsStrikeOut)};
  return result;
}

// Both ends are included: 2 to 5 gives 2, 3, 4, 5. A last below first gives an empty list.
std::vector<int32_t> Lanes(int32_t first, int32_t last) {
  std::vector<int32_t> lanes;
  for (int32_t lane = first; lane <= last; ++lane) lanes.push_back(lane);
  return lanes;
}

// std::unique drops only equal neighbours, so the sort must come first: 5, 2, 5 becomes 2, 5.
// HasRow and HasColumn search by halves and need this order.
std::vector<int32_t> AscendingOnce(std::vector<int32_t> lanes) {
  std::sort(lanes.begin(), lanes.end());
  lanes.erase(std::unique(lanes.begin(), lanes.end()), lanes.end());
  return lanes;
}

}  // namespace

TGridExcelRange::TGridExcelRange(int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow)
    : fRows(Lanes(FirstRow, LastRow)), fColumns(Lanes(FirstCol, LastCol)) {}

TGridExcelRange::TGridExcelRange(std::vector<int32_t> rows, std::vector<int32_t> columns)
    : fRows(AscendingOnce(std::move(rows))), fColumns(AscendingOnce(std::move(columns))) {}

// Works out the visible rows and columns once. Later changes to the grid's layout are not picked
// up, so build this when the layout is settled; the grid must outlive it.
TListGridExcelSource::TListGridExcelSource(TQMGvStringGrid& grid, const TGridExcelRange& range) : fGrid(grid) {
  const int32_t fixedCols = grid.FixedCols();
  for (int32_t c = 0; c < grid.ColCount(); ++c) {
    const bool chosen = c < fixedCols || range.HasColumn(c);
    // A column of no width is hidden even when it is fixed or chosen.
    fHiddenCols.push_back(!chosen || grid.ColWidths(c) <= 0);
    if (!fHiddenCols.back()) ++fVisibleCols;
  }
  for (int32_t r = 0; r < grid.RowCount(); ++r) {
    const bool fixed = r < grid.FixedRows();
    // The index in fRows is the row the bridge sees: with one fixed row and rows 4 and 7 chosen,
    // fRows holds 0, 4, 7 and bridge row 2 is grid row 7.
    if (fixed || range.HasRow(r)) fRows.push_back(r);
    if (fixed) ++fFixedRows;
  }
  // The heading row, the header lines and the row numbers head every
  // printed page of the workbook, as they head the screen.
  fPrint.RepeatFixedRows = true;
  fPrint.RepeatFixedCols = true;
  // An empty format is the sign that the cell is not a number. The lambda holds this object's
  // address, so it is valid only while the object lives.
  OnGetFloatFormat = [this](int32_t Col, int32_t Row, bool& IsFloat, std::u16string& Format) {
    Format = NumberFormatOf(Col, Row);
    IsFloat = !Format.empty();
  };
}

bool TListGridExcelSource::IsHiddenColumn(int32_t Col) const {
  return Col >= 0 && Col < static_cast<int32_t>(fHiddenCols.size()) && fHiddenCols[static_cast<std::size_t>(Col)];
}

// Takes a row of the grid itself, not a bridge row. Rows outside the grid do not count as hidden.
bool TListGridExcelSource::IsHiddenRow(int32_t Row) const {
  return Row >= 0 && Row < fGrid.RowCount() && std::find(fRows.begin(), fRows.end(), Row) == fRows.end();
}

// Counts visible columns until it reaches Col. With three columns and the middle one hidden, 1
// gives 2, and 2, past the end, gives 2 + 1 = 3.
int32_t TListGridExcelSource::RealColIndex(int32_t Col) const {
  for (int32_t real = 0, visible = -1; real < static_cast<int32_t>(fHiddenCols.size()); ++real)
    if (!fHiddenCols[static_cast<std::size_t>(real)] && ++visible == Col) return real;
  // Beyond the grid (while the bridge has raised the column count).
  return Col + NumHiddenColumns();
}

// Bridge rows past the last kept one, as when the row count has been raised, give -1, which Record
// answers with an empty record.
int32_t TListGridExcelSource::GridRow(int32_t Row) const {
  return Row >= 0 && Row < static_cast<int32_t>(fRows.size()) ? fRows[static_cast<std::size_t>(Row)] : -1;
}

// Row is a bridge row and goes through fRows, while Col is used directly as a displayed position
// of the grid.
TGridCellRec TListGridExcelSource::Record(int32_t Col, int32_t Row) const {
  const int32_t gridRow = GridRow(Row);
  if (gridRow < 0 || Col < 0 || Col >= fGrid.ColCount() || fGrid.CurrentQMList == nullptr) return {};
  const int32_t column = fGrid.ColumnAtPosition(Col);
  const int32_t dr = fGrid.GridRowToDataRow(gridRow);
  // A negative data row is a header line, whose record comes from a call of its own.
  TGridCellRec rec = dr < 0 ? fGrid.HeaderLineDataRec(column, dr) : fGrid.GetADrawgridDataRec(column, dr, true);
  fGrid.DecimalFormatIt(rec, column, dr);
  return rec;
}

std::u16string TListGridExcelSource::GetWideCells(int32_t Col, int32_t Row) const {
  const TGridCellRec rec = Record(Col, Row);
  return rec.prefix + rec.text + rec.suffix;
}

bool TListGridExcelSource::IsFixed(int32_t Col, int32_t Row) const {
  return Col < fGrid.FixedCols() || GridRow(Row) < fGrid.FixedRows();
}

gridxls::TGvColor TListGridExcelSource::FixedColor() const { return platform::ColorToRGB(fGrid.FixedColor); }

int32_t TListGridExcelSource::GridLineOptions() const {
  int32_t options = 0;
  if (fGrid.Options.Has(platform::TGridOption::goHorzLine)) options |= gridxls::kGvHorzGridLines;
  if (fGrid.Options.Has(platform::TGridOption::goVertLine)) options |= gridxls::kGvVertGridLines;
  return options;
}

// FixedState is ignored; whether the cell is fixed is worked out from its position.
gridxls::TGvVisualProperties TListGridExcelSource::GetVisualProperties(int32_t Col, int32_t Row,
                                                                       bool /*FixedState*/) const {
  const TGridCellRec rec = Record(Col, Row);
  const TGridColours& colours = fGrid.Colours;
  const bool fixed = IsFixed(Col, Row);
  gridxls::TGvVisualProperties looks;
  looks.HAlignment = HorizontalOf(rec.alignment);
  looks.VAlignment = gridxls::TGvVAlignment::Center;
  // The same choices the screen makes when it paints the cell.
  platform::TColor text = rec.text_colour;
  uint8_t style = rec.font_style;
  // The first match wins, so a deleted entry keeps its deleted look even in a fixed column. Its
  // font style replaces the record's; the other branches change only the colour.
  if (rec.deleted || rec.joined_elsewhere) {
    text = colours.deleted_text;
    style = colours.deleted_font_style;
  } else if (fixed) {
    text = colours.normal_text;
  } else if (fGrid._SpecialColourOrFontWanted) {
    text = colours.special;
  }
  looks.Font = FontOf(fixed ? fGrid.FixedFont : fGrid.Font, text, style);
  // Fixed cells keep the fixed colour even when the record has a background of its own.
  if (fixed) looks.BrushColor = FixedColor();
  else if (rec.category_colour_set || rec.back_colour_set) looks.BrushColor = platform::ColorToRGB(rec.back_colour);
  else looks.BrushColor = platform::ColorToRGB(colours.normal_background);
  return looks;
}

// Fixed cells, percentages and kinds other than WholeNumber and Decimal get an empty format, so
// they are not reported as numbers.
std::u16string TListGridExcelSource::NumberFormatOf(int32_t Col, int32_t Row) const {
  const TGridCellRec rec = Record(Col, Row);
  if (IsFixed(Col, Row) || rec.as_percent ||
      (rec.data_kind != TDataKind::WholeNumber && rec.data_kind != TDataKind::Decimal))
    return {};
  std::u16string format = fGrid.separating_thousands ? u"#,##0" : u"0";
  // Two decimals with thousands separated give "#,##0.00". With none the point is left off too,
  // giving "0" or "#,##0".
  if (rec.decimals > 0) format += u"." + std::u16string(rec.decimals, u'0');
  return format;
}

}  // namespace qm::views
