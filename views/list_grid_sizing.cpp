// The list grid's fonts, language, row heights, column widths, saved
// positions, hints and the concordance lines' horizontal displacement.
// Row heights and the widths headings need are measured from the fonts
// only when the grid's sizes are first read.
#include <algorithm>
#include <string>
#include <vector>

#include "datamodel/standard_headings.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/text/languages.h"
#include "platform/ui/image.h"
#include "views/list_grid.h"
#include "views/standard_colours.h"

namespace qm::views {

namespace {

// The limits every row height is held within.
constexpr int32_t kMinRowHeight = 4;
constexpr int32_t kMaxRowHeight = 2000;
constexpr int32_t kLeastFontSize = 8;
constexpr int32_t kMostDisplacement = 50;
constexpr int32_t kExpandLineHelpContext = 2040;

int32_t RowHeightWithin(int32_t height) { return std::clamp(height, kMinRowHeight, kMaxRowHeight); }

// A line of text in the font: the height of its letters and an eighth.
int32_t LineHeightOf(platform::TCanvas& canvas, const platform::TFont& font) {
  canvas.Font = font;
  const int32_t h = canvas.TextExtent(u"gh").cy;
  return h + h / 8;
}

// Measured as the cells are drawn: a margin of an "I" each side of the
// heading's longest word in the heading font, and of a number of the
// column's decimals in the cell font.
int32_t LeastWidthOf(const datamodel::grid_head_type32& heading, const platform::TFont& heading_font,
                     const platform::TFont& cell_font, platform::TCanvas& canvas) {
  canvas.Font = heading_font;
  canvas.Font.Style = FontStyleOfCell(heading.font_style);
  int32_t least = 0;
  for (std::size_t at = 0; at <= heading.caption.size();) {
    const std::size_t end = std::min(heading.caption.find(u' ', at), heading.caption.size());
    least = std::max(least, canvas.TextExtent(heading.caption.substr(at, end - at)).cx);
    at = end + 1;
  }
  least += 2 * canvas.TextExtent(u"I").cx;
  if (heading.is_numeric && heading.decimals > 0) {
    canvas.Font = cell_font;
    const std::u16string number = u"0." + std::u16string(heading.decimals, u'0');
    least = std::max(least, canvas.TextExtent(number).cx + 2 * canvas.TextExtent(u"I").cx);
  }
  return least;
}

}  // namespace

void TQMGvStringGrid::SetPreferredLinesPerRow(int32_t value) {
  fPreferredLinesPerRow = std::max(1, value);
  RecomputeRowHeights();
}

void TQMGvStringGrid::RecomputeRowHeights() {
  BeginUpdate();
  fSingleLineFont = Font;
  fSingleLineHeight.reset();
  const int32_t fixed_lines = fCurrentListType == platform::list_type::Statistics ? 3 : 2;
  SetRowHeightsWhenRead(
      [this, font = Font, heading_font = FixedFont, lines = fPreferredLinesPerRow, fixed_lines] {
        return platform::TMeasuredRowHeights{.row = RowHeightWithin(LineHeightOf(MeasuringCanvas(), font) * lines),
                                             .heading = RowHeightWithin(fixed_lines *
                                                                        LineHeightOf(MeasuringCanvas(), heading_font))};
      },
      FixedRows());
  EndUpdate();
}

int32_t TQMGvStringGrid::SingleLineHeight() const {
  if (!fSingleLineHeight) fSingleLineHeight = RowHeightWithin(LineHeightOf(MeasuringCanvas(), fSingleLineFont));
  return *fSingleLineHeight;
}

void TQMGvStringGrid::AutoSizeRows(bool DoFixedRows, int32_t Padding) {
  FAutoResizing = true;
  // Cleared also when measuring throws, or empty cells would read "Yj".
  const std::unique_ptr<bool, void (*)(bool*)> resizing(&FAutoResizing, [](bool* flag) { *flag = false; });
  TDrawGrid::AutoSizeRows(DoFixedRows, Padding);
}

std::u16string TQMGvStringGrid::GetFormattedCell(int32_t col, int32_t row) {
  std::u16string text = TDrawGrid::GetFormattedCell(col, row);
  return FAutoResizing && text.empty() ? u"Yj" : text;
}

platform::TCanvas& TQMGvStringGrid::MeasuringCanvas() const {
  if (!fMeasuringImage) fMeasuringImage = std::make_unique<platform::TImage>(1, 1);
  return fMeasuringImage->Canvas();
}

void TQMGvStringGrid::SetTheFont(const platform::TTypefaceRec& Value) {
  platform::TTypefaceRec held = flanguage.Typeface();
  if (held.bytes != Value.bytes) flanguage.SetTypeface(Value);
  if (Value.FaceName() == Font.Name && Value.PointSize() == Font.Size) return;
  Font.Name = Value.FaceName();
  Font.Size = std::max<int32_t>(kLeastFontSize, Value.PointSize());
  FixedFont.Name = Font.Name;
  FixedFont.Size = std::max<int32_t>(kLeastFontSize, Value.PointSize() * 2 / 3);
  RecomputeRowHeights();
  WidenColumnsToTheirHeadings();
}

void TQMGvStringGrid::SetLanguage(const platform::fixed_lang_details_rec32& Value) {
  if (Value.bytes == flanguage.bytes) return;
  flanguage = Value;
  fRightToLeft = platform::BiDiModeFromLCID(static_cast<uint32_t>(flanguage.LCID())) == 1;
  SetTheFont(flanguage.Typeface());
}

void TQMGvStringGrid::SetColumn1Width() {
  if (grid_headers.size() < 2) return;
  SetColWidths(1, std::max(_MinimumColumn1Width, static_cast<int32_t>(grid_headers[1].width)));
  WidenColumnToItsData(1);
}

void TQMGvStringGrid::SetupHeaderOriginalColumns() {
  BeginUpdate();
  grid_headers = GetGridHeaders(fCurrentListType, CurrentQMList);
  const int32_t last = std::min<int32_t>(ColCount(), static_cast<int32_t>(grid_headers.size()));
  for (int32_t col = 1; col < last; ++col) {
    const datamodel::grid_head_type32& heading = grid_headers[static_cast<std::size_t>(col)];
    if (!heading.visible)
      SetColWidths(col, 0);
    else if (col == 1)
      SetColumn1Width();
    else
      SetColWidths(col, heading.width);
  }
  WidenColumnsToTheirHeadings();
  ApplyFittedWidths();
  LetThePlotColumnFill();
  EndUpdate();
}

void TQMGvStringGrid::LetThePlotColumnFill() {
  const int32_t plot = datamodel::PlotDataColumn(fCurrentListType);
  const int32_t last = std::min<int32_t>(ColCount(), static_cast<int32_t>(grid_headers.size()));
  int32_t filling = -1;
  for (int32_t col = FixedCols(); col < last && plot >= 0; ++col)
    if (grid_headers[static_cast<std::size_t>(col)].data_column == plot) filling = col;
  SetFillingColumn(filling);
}

void TQMGvStringGrid::WidenColumnsToTheirHeadings() {
  const int32_t last = std::min<int32_t>(ColCount(), static_cast<int32_t>(grid_headers.size()));
  for (int32_t col = FixedCols(); col < last; ++col) {
    WidenColumnWhenRead(PositionOfColumn(col), [this, heading = grid_headers[static_cast<std::size_t>(col)],
                                                heading_font = FixedFont, cell_font = Font] {
      return LeastWidthOf(heading, heading_font, cell_font, MeasuringCanvas());
    });
  }
}

void TQMGvStringGrid::FitColumnsToTheirData() {
  fFitOwed = CurrentQMList != nullptr && !ShowsData();
  if (CurrentQMList == nullptr || fFitOwed) return;
  const int32_t entries = CurrentQMList->Count();
  if (CurrentQMList != fFittedList || entries != fFittedEntries) {
    fFittedList = CurrentQMList;
    fFittedEntries = entries;
    fFittedWidths.reset();
  }
  ApplyFittedWidths();
}

void TQMGvStringGrid::MeasureColumnsData() {
  fFittedWidths.emplace(static_cast<std::size_t>(ColCount()), 0);
  platform::TImage measure(1, 1);
  platform::TCanvas& canvas = measure.Canvas();
  canvas.Font = Font;
  // A margin of an "I" each side, as the cells are drawn.
  const int32_t margins = 2 * canvas.TextExtent(u"I").cx;
  const int32_t widest = kWidestFittedColumn * platform::GetDeviceCaps(platform::TDeviceCap::LOGPIXELSX);
  const int32_t last = std::min(ColCount(), static_cast<int32_t>(grid_headers.size()));
  for (int32_t col = FixedCols(); col < last; ++col) {
    const datamodel::grid_head_type32& heading = grid_headers[static_cast<std::size_t>(col)];
    // Numbers fit their widest value as texts do (a keyness of 78,768.40
    // was cut at the column's edge); concordance lines and the alignments
    // that draw no text are not laid out on one line.
    const bool draws_one_line = heading.alignment < 4 || heading.alignment == 5;
    if (!heading.visible || !draws_one_line) continue;
    if (const int32_t text = WidestTextOfColumn(col, canvas); text > 0)
      (*fFittedWidths)[static_cast<std::size_t>(col)] = std::min(text + margins, widest);
  }
}

void TQMGvStringGrid::ApplyFittedWidths() {
  for (int32_t col = FixedCols(); col < ColCount(); ++col) WidenColumnToItsData(col);
}

void TQMGvStringGrid::WidenColumnToItsData(int32_t col) {
  // Measured when a width is first read, as the headings are: a run that
  // draws nothing measures no text.
  if (const int32_t position = PositionOfColumn(col); position >= 0)
    WidenColumnWhenRead(position, [this, col] { return FittedWidth(col); });
}

int32_t TQMGvStringGrid::FittedWidth(int32_t col) {
  // The widths of another list's data, or of the list the grid was
  // taken off, are not this list's.
  if (CurrentQMList == nullptr || CurrentQMList != fFittedList || col < 0) return 0;
  // Data that do not show measure as empty cells: measured once they show.
  if (!ShowsData()) {
    fFitOwed = true;
    return 0;
  }
  if (!fFittedWidths) MeasureColumnsData();
  return col < static_cast<int32_t>(fFittedWidths->size()) ? (*fFittedWidths)[static_cast<std::size_t>(col)] : 0;
}

int32_t TQMGvStringGrid::WidestTextOfColumn(int32_t col, platform::TCanvas& canvas) {
  // Widths follow lengths closely enough that only the longest texts are
  // measured: measuring every cell of a long list would keep the window
  // waiting.
  constexpr std::size_t kMeasured = 16;
  const auto longer = [](const std::u16string& a, const std::u16string& b) { return a.size() > b.size(); };
  std::vector<std::u16string> longest;  // a heap whose front is the shortest
  const int32_t rows = CurrentQMList->Count() + CurrentQMList->OverallCount();
  for (int32_t dr = 1; dr <= rows; ++dr) {
    TGridCellRec rec = GetADrawgridDataRec(col, dr, true);
    if (rec.data_kind == datamodel::TDataKind::PlotData || rec.data_kind == datamodel::TDataKind::TimeLine) return 0;
    DecimalFormatIt(rec, col, dr);
    std::u16string text = rec.prefix + rec.text + rec.suffix;
    if (longest.size() == kMeasured) {
      if (text.size() <= longest.front().size()) continue;
      std::pop_heap(longest.begin(), longest.end(), longer);
      longest.pop_back();
    }
    longest.push_back(std::move(text));
    std::push_heap(longest.begin(), longest.end(), longer);
  }
  int32_t widest = 0;
  for (const std::u16string& text : longest) widest = std::max(widest, canvas.TextExtent(text).cx);
  return widest;
}

void TQMGvStringGrid::UpdateColSize(int32_t col, int32_t& newWidth) {
  TDrawGrid::UpdateColSize(col, newWidth);
  // The width the user gives is kept, narrower than the data or not.
  if (const int32_t column = ColumnAtPosition(col);
      fFittedWidths && column >= 0 && column < static_cast<int32_t>(fFittedWidths->size()))
    (*fFittedWidths)[static_cast<std::size_t>(column)] = 0;
  if (CurrentQMList == nullptr || col < 0 || col >= CurrentQMList->GridHeadings().Count()) return;
  const auto width = static_cast<int16_t>(newWidth);
  if (col < static_cast<int32_t>(grid_headers.size())) grid_headers[static_cast<std::size_t>(col)].width = width;
  if (CurrentQMList->GridHeadings().GetHeading(col).width != width) CurrentQMList->GridHeadings().SetColumnWidth(col, width);
}

void TQMGvStringGrid::SaveCurrentPositions() {
  BeginUpdate();
  FCurrent = {Col(), Row()};
  FCurrentTopLeft = {LeftCol(), TopRow()};
  FAllColWidths.clear();
  // The plot column's own width: the room it fills is the window's of the
  // moment.
  for (int32_t col = 0; col < ColCount(); ++col) FAllColWidths.push_back(OwnColWidth(col));
  FAllRowHeights.clear();
  if (Options.Has(platform::TGridOption::goRowSizing) || fPreferredLinesPerRow > 1)
    for (int32_t row = 0; row < RowCount(); ++row) FAllRowHeights.push_back(RowHeights(row));
  EndUpdate();
}

void TQMGvStringGrid::RestoreCurrentPositions() {
  const auto inside = [this](platform::TGridCoord c) {
    return c.X >= 0 && c.Y >= 0 && c.X < ColCount() && c.Y < RowCount();
  };
  if (!inside(FCurrent) || !inside(FCurrentTopLeft)) return;
  BeginUpdate();
  FocusCell(FCurrent.X, FCurrent.Y, false);
  SetTopRow(FCurrentTopLeft.Y);
  const auto saved_cols = static_cast<int32_t>(FAllColWidths.size());
  if (ColCount() >= saved_cols)
    for (int32_t col = FixedCols(); col < saved_cols; ++col) SetColWidths(col, FAllColWidths[static_cast<std::size_t>(col)]);
  const auto saved_rows = static_cast<int32_t>(FAllRowHeights.size());
  if (RowCount() >= saved_rows)
    for (int32_t row = FixedRows(); row < saved_rows; ++row)
      SetRowHeights(row, FAllRowHeights[static_cast<std::size_t>(row)]);
  // Widths saved before the grid was fitted to its list's data.
  ApplyFittedWidths();
  EndUpdate();
}

void TQMGvStringGrid::MoveHorizontalConcDisplacement(int32_t n) {
  fHorizontalConcDisplacement =
      std::max(-kMostDisplacement, std::min(fHorizontalConcDisplacement + n, kMostDisplacement));
}

std::u16string TQMGvStringGrid::HintString(int32_t x, int32_t y, platform::TRect& aCellRect) {
  const platform::TGridCoord cell = MouseToCell(x, y);
  if (cell.X < 0 || cell.Y < 0) return {};
  if (cell.X == 0 && cell.Y >= FixedRows()) {
    if (!Options.Has(platform::TGridOption::goRowSizing)) return {};
    HelpContext = kExpandLineHelpContext;
    return platform::ResourceText("_QMExpandThisLine");
  }
  const int32_t column = ColumnAtPosition(cell.X);
  if (cell.Y != 0 || CurrentQMList == nullptr || column >= CurrentQMList->GridHeadings().Count()) return {};
  const datamodel::grid_head_type32 heading = CurrentQMList->GridHeadings().GetHeading(column);
  aCellRect = CellRect(cell.X, cell.Y);
  // A heading without a topic of its own leaves the grid's.
  if (heading.help_context > 0) HelpContext = heading.help_context;
  return heading.hint;
}

void TQMGvStringGrid::SetComponentStyle(TGvStyle AStyle) {
  if (AStyle == fStyle) return;
  fStyle = AStyle;
  FixedColor = StyleGradientFromColour(AStyle);
  FixedGradientEndColour = StyleGradientToColour(AStyle);
  Color = StyleBackgroundColour(AStyle);
  InvalidateGrid();
}

TMyCanvasColourRec TQMGvStringGrid::TheGridDefaultColours() const {
  return {.text = Standard_Colours(7),
          .background = Standard_Colours(9),
          .highlight_text = Standard_Colours(7),
          .highlight_background = Standard_Colours(49)};
}

}  // namespace qm::views
