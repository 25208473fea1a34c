// Grid cell appearance to a workbook cell format, and the palette colours
// and remembered borders that mapping shares across the cells of a sheet.
#include "gridxls/grid_appearance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gridxls/excel_file.h"

namespace qm::gridxls {

namespace {

constexpr int32_t kFirstChoosable = 1;
constexpr int32_t kLastChoosable = 55;

int32_t Red(uint32_t c) { return static_cast<int32_t>(c & 0xFF); }
int32_t Green(uint32_t c) { return static_cast<int32_t>((c >> 8) & 0xFF); }
int32_t Blue(uint32_t c) { return static_cast<int32_t>((c >> 16) & 0xFF); }

// Squared distance is enough, since it is only compared and tested for zero. The top byte is left
// out, so colours that differ there alone are at distance 0.
int64_t Distance(uint32_t a, uint32_t b) {
  const int64_t r = Red(a) - Red(b);
  const int64_t g = Green(a) - Green(b);
  const int64_t bl = Blue(a) - Blue(b);
  return r * r + g * g + bl * bl;
}

TGxOneBorder Thin(int32_t ColorIndex) { return {TGxBorderStyle::fbs_Thin, ColorIndex}; }

void SetStyle(TGxFontStyle& Set, TGxFontStyle Element, bool On) {
  const auto bits = static_cast<uint8_t>(Set);
  const auto bit = static_cast<uint8_t>(Element);
  Set = static_cast<TGxFontStyle>(On ? bits | bit : bits & ~bit);
}

void ApplyFont(const TGvFont& Font, TGxFormat& F, TGridColourChooser& Colours) {
  F.Font.ColorIndex = Colours.NearestColorIndex(Font.Color);
  const int32_t ppi = Font.PixelsPerInch > 0 ? Font.PixelsPerInch : 96;
  // Pixel height to twentieths of a point: Height -16 at 96 pixels per inch gives 16 * 72 / 96 *
  // 20 = 240, which is 12 points.
  const double size20 = std::trunc(-static_cast<double>(Font.Height) * 72 / ppi * 20);
  // A zero or positive Height comes out below 1, and F then keeps the size it had, as it does when
  // the value would overflow 16 bits.
  if (size20 >= 1 && size20 <= std::numeric_limits<uint16_t>::max()) F.Font.Size20 = static_cast<uint16_t>(size20);
  F.Font.Name = Font.Name;
  SetStyle(F.Font.Style, TGxFontStyle::flsBold, Font.Style.Bold);
  SetStyle(F.Font.Style, TGxFontStyle::flsItalic, Font.Style.Italic);
  SetStyle(F.Font.Style, TGxFontStyle::flsStrikeOut, Font.Style.StrikeOut);
  F.Font.Underline = Font.Style.Underline ? TGxUnderline::fu_Single : TGxUnderline::fu_None;
}

THGxAlignment HorizontalOf(TGvHAlignment a) {
  switch (a) {
    case TGvHAlignment::Left: return THGxAlignment::fha_left;
    case TGvHAlignment::Right: return THGxAlignment::fha_right;
    case TGvHAlignment::Center: return THGxAlignment::fha_center;
  }
  return THGxAlignment::fha_general;
}

TVGxAlignment VerticalOf(TGvVAlignment a) {
  switch (a) {
    case TGvVAlignment::Top: return TVGxAlignment::fva_top;
    case TGvVAlignment::Center: return TVGxAlignment::fva_center;
    case TGvVAlignment::Bottom: break;
  }
  return TVGxAlignment::fva_bottom;
}

}  // namespace

TGvColor TGridColourChooser::Palette(int32_t Index) const {
  return FFile.GetColorPalette(static_cast<uint8_t>(Index));
}

template <class TAllowed>
int32_t TGridColourChooser::Nearest(TGvColor Colour, TAllowed Allowed) const {
  int32_t best = 0;
  int64_t bestDistance = std::numeric_limits<int64_t>::max();
  for (int32_t i = kFirstChoosable; i <= kLastChoosable; ++i) {
    if (!Allowed(i)) continue;
    const int64_t d = Distance(Colour, Palette(i));
    if (d == 0) return i;
    // Strictly less, so of two entries equally near the lower index wins.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

int32_t TGridColourChooser::NearestColorIndex(TGvColor Colour) {
  const int32_t winner = Nearest(Colour, [](int32_t) { return true; });
  if (FUsedColors.empty() || Distance(Colour, Palette(winner)) == 0) return winner;
  // A shorter list must grow before entries 0 to 2 are written; marking them used keeps 1 and 2
  // from being taken over.
  if (FUsedColors.size() < 3) FUsedColors.resize(3);
  FUsedColors[0] = FUsedColors[1] = FUsedColors[2] = true;
  const int32_t free = Nearest(Colour, [this](int32_t i) {
    // An index beyond the list counts as not available, which also keeps the later write to
    // FUsedColors in range.
    return static_cast<std::size_t>(i) < FUsedColors.size() && !FUsedColors[static_cast<std::size_t>(i)];
  });
  if (free == 0) return winner;
  FFile.SetColorPalette(static_cast<uint8_t>(free), Colour & 0xFFFFFF);
  // Without this mark a later colour could take the entry over and recolour cells already given
  // it.
  FUsedColors[static_cast<std::size_t>(free)] = true;
  return free;
}

std::optional<uint8_t> RotationOfAngle(int32_t Angle) {
  const int32_t a = Angle >= 0 ? Angle % 360 : 360 - (-(Angle % 360));
  if (a >= 0 && a <= 90) return static_cast<uint8_t>(a);
  // Downward angles continue after 90: -45 was reduced to 315 and becomes 450 - 315 = 135, while
  // 270 becomes 180.
  if (a >= 270) return static_cast<uint8_t>((450 - a) % 256);
  return std::nullopt;
}

// Relies on cells arriving row by row and left to right: Memory holds what the cells above and to
// the left drew, and is updated here for those that follow.
void ExportCellBorders(const TGvStringGrid& Grid, const TGridCellPlace& Cell, bool ExportHardBorders,
                       TGxFormat& F, TGridColourChooser& Colours, TRowBorderArray& Memory) {
  const int32_t w = Cell.Col;
  const auto size = static_cast<int32_t>(Memory.size());
  if (w < 0 || w + 1 >= size) return;
  // Keeps w + s + 1 a valid index, as the right border is stored there: with 6 entries, w = 3 and
  // SpanX = 5, s is cut to 1 and the last index used is 5. The test above keeps the upper limit
  // from going negative.
  const int32_t s = std::clamp(Cell.SpanX, 0, size - w - 2);

  TGvPen pen;
  uint8_t borders = cbNone;
  Grid.GetCellBorder(w, Cell.Row, pen, borders);
  TGvPen left = pen, top = pen, right = pen, bottom = pen;
  if (Grid.OnCellBorderPen) Grid.OnCellBorderPen(Cell.Row, w, left, top, right, bottom);
  if (ExportHardBorders && Grid.GetGridLineWidth() > 0) {
    const TGvPen line{Grid.GridLineColor()};
    const auto add = [&](uint8_t side, TGvPen& sidePen) {
      // A side the cell draws itself keeps its own pen; grid lines fill in only the missing ones.
      if ((borders & side) != 0) return;
      borders |= side;
      sidePen = line;
    };
    if ((Grid.GridLineOptions() & kGvHorzGridLines) != 0) {
      add(cbTop, top);
      add(cbBottom, bottom);
    }
    if ((Grid.GridLineOptions() & kGvVertGridLines) != 0) {
      add(cbLeft, left);
      add(cbRight, right);
    }
  }

  TOneRowBorder& here = Memory[static_cast<std::size_t>(w)];
  if ((borders & cbTop) != 0) F.Borders.Top = Thin(Colours.NearestColorIndex(top.Color));
  else if (here.HasBottom) F.Borders.Top = Thin(here.BottomColor);

  if ((borders & cbLeft) != 0) F.Borders.Left = Thin(Colours.NearestColorIndex(left.Color));
  else if (Cell.SpanX <= 0 && here.HasRight) F.Borders.Left = Thin(here.RightColor);

  const bool hasBottom = (borders & cbBottom) != 0;
  const int32_t bottomColor = hasBottom ? Colours.NearestColorIndex(bottom.Color) : 0;
  if (hasBottom) F.Borders.Bottom = Thin(bottomColor);
  // Each column of the block gets the mark, so cells below find it whichever column they start in.
  // A missing border is recorded too, to clear what an earlier row left.
  for (int32_t i = w; i <= w + s; ++i) {
    Memory[static_cast<std::size_t>(i)].HasBottom = hasBottom;
    if (hasBottom) Memory[static_cast<std::size_t>(i)].BottomColor = bottomColor;
  }

  TOneRowBorder& next = Memory[static_cast<std::size_t>(w + s + 1)];
  // Written even without a border, or a mark left from an earlier row would give the next cell a
  // left border.
  next.HasRight = (borders & cbRight) != 0;
  if (next.HasRight) {
    next.RightColor = Colours.NearestColorIndex(right.Color);
    F.Borders.Right = Thin(next.RightColor);
  }
}

void ApplyGridAppearance(const TGvStringGrid& Grid, const TGridCellPlace& Cell, bool ExportHardBorders,
                         TGxFormat& F, TGridColourChooser& Colours, TRowBorderArray& Memory) {
  const int32_t w = Cell.Col;
  const int32_t r = Cell.Row;
  // Only the fixed rows and columns are drawn in the fixed state.
  const bool fixedState = r < Grid.GetFixedRowsEx() || w < Grid.GetFixedColsEx();
  TGvVisualProperties looks = Grid.GetVisualProperties(w, r, fixedState);
  // A fixed cell without properties of its own takes the grid's fixed colour; this must precede
  // the fill step, which reads BrushColor.
  if (Grid.IsFixed(w, r) && !Grid.HasCellProperties(w, r))
    looks.BrushColor =
        Grid.FixedAppearanceColor() != kGvNoColor ? Grid.FixedAppearanceColor() : Grid.FixedColor();

  // Font, borders and fill ask for colours in that order, and a request may use up a free palette
  // entry, so reordering them can change the exported colours.
  ApplyFont(looks.Font, F, Colours);
  ExportCellBorders(Grid, Cell, ExportHardBorders, F, Colours, Memory);

  // White sets no colour index here, so a white fill claims no palette entry.
  if ((looks.BrushColor & 0xFFFFFF) == kGvWhite) {
    F.FillPattern.Pattern = 1;
  } else {
    F.FillPattern.Pattern = 2;
    F.FillPattern.FgColorIndex = Colours.NearestColorIndex(looks.BrushColor);
  }

  int32_t angle = 0;
  if (Grid.IsRotated(w, r, angle))
    if (const std::optional<uint8_t> rotation = RotationOfAngle(angle)) F.Rotation = *rotation;

  F.HAlignment = HorizontalOf(looks.HAlignment);
  F.VAlignment = VerticalOf(looks.VAlignment);

  if (Grid.FloatFormatKind() == 1) {
    std::u16string format = Grid.FloatFormat();
    bool isFloat = true;
    if (Grid.OnGetFloatFormat) Grid.OnGetFloatFormat(w, r, isFloat, format);
    // An empty format, from the grid or its handler, leaves the number format F already had.
    if (!format.empty()) F.Format = format;
  }
}

}  // namespace qm::gridxls
