// TGvStringGrid: the grid the workbook bridge (TGvGridExcelIO) reads when
// it exports and fills when it imports. The bridge sees a grid only
// through this interface; the program's list grid serves it through an
// adapter of the views layer, and TGvMemoryGrid keeps cells of its own.
//
// Indexes are the grid's own: 0-based, fixed rows and columns included.
// Rows are always visible rows. Columns passed to the cell operations are
// real columns (hidden ones counted); RealColIndex maps a visible column to
// its real one. Colours are red, green and blue with red in the low byte.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gridxls/gv_cell_graphic.h"

namespace qm::gridxls {

using TGvColor = uint32_t;
// The grid's appearance colour for fixed cells when it has none.
inline constexpr TGvColor kGvNoColor = 0x1FFFFFFF;
inline constexpr TGvColor kGvWhite = 0xFFFFFF;

enum class TGvHAlignment : uint8_t { Left, Right, Center };
enum class TGvVAlignment : uint8_t { Top, Center, Bottom };

struct TGvFontStyle {
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  bool operator==(const TGvFontStyle&) const = default;
};

struct TGvFont {
  std::u16string Name = u"Arial";
  // Pixels; negative for a character height, as fonts give it.
  int32_t Height = -13;
  int32_t PixelsPerInch = 96;
  TGvColor Color = 0;
  TGvFontStyle Style;
};

// What a cell looks like: its background, font and alignments.
struct TGvVisualProperties {
  TGvColor BrushColor = kGvWhite;
  TGvFont Font;
  TGvHAlignment HAlignment = TGvHAlignment::Left;
  TGvVAlignment VAlignment = TGvVAlignment::Center;
};

// A cell's place in a merged block: the further columns and rows merged
// into it, and whether it is the block's top-left cell.
struct TCellProperties {
  int32_t SpanX = 0;
  int32_t SpanY = 0;
  bool IsBaseCell = true;
};

struct TGvPen {
  TGvColor Color = 0;
};

// The sides of a cell that carry a border.
enum TGvCellBorders : uint8_t { cbNone = 0, cbTop = 1, cbLeft = 2, cbRight = 4, cbBottom = 8 };

// The grid-line option bits of the grid.
inline constexpr int32_t kGvHorzGridLines = 4;
inline constexpr int32_t kGvVertGridLines = 8;

// Positions of the header and footer pieces: 0 not printed, 1 header left,
// 2 header right, 3 header centre, 4 footer left, 5 footer right, 6 footer
// centre.
struct TGvPrintSettings {
  bool Portrait = true;
  bool RepeatFixedRows = false;
  bool RepeatFixedCols = false;
  int32_t TimePos = 0;
  int32_t DatePos = 0;
  int32_t PageNumberPos = 0;
  int32_t TitlePos = 0;
  TGvFont HeaderFont;
  TGvFont FooterFont;
  std::u16string PagePrefix;
  std::u16string PageNumberSeparator;
  std::u16string PageSuffix;
  std::u16string Title;
  std::vector<std::u16string> TitleLines;
};

// May change the four pens of a cell (left, top, right, bottom).
using TGvBorderPenEvent =
    std::function<void(int32_t Row, int32_t Col, TGvPen& Left, TGvPen& Top, TGvPen& Right, TGvPen& Bottom)>;
// May change whether a cell shows a float and the format it shows it with.
using TGvFloatFormatEvent = std::function<void(int32_t Col, int32_t Row, bool& IsFloat, std::u16string& Format)>;

class TGvStringGrid {
 public:
  virtual ~TGvStringGrid() = default;

  // ---- Shape ----
  virtual int32_t GetRowCountEx() const = 0;
  virtual void SetRowCountEx(int32_t Value) = 0;
  virtual int32_t GetColCountEx() const = 0;
  virtual void SetColCountEx(int32_t Value) = 0;
  virtual int32_t GetFixedRowsEx() const = 0;
  virtual int32_t GetFixedColsEx() const = 0;
  virtual int32_t NumHiddenColumns() const = 0;
  virtual int32_t NumHiddenRows() const = 0;
  virtual bool IsHiddenColumn(int32_t Col) const = 0;
  virtual bool IsHiddenRow(int32_t Row) const = 0;
  virtual int32_t RealColIndex(int32_t Col) const = 0;

  // ---- Sizes, in pixels ----
  virtual int32_t GetAllColWidths(int32_t RealCol) const = 0;
  virtual int32_t GetColWidths(int32_t Col) const = 0;
  virtual int32_t GetRowHeights(int32_t Row) const = 0;
  // The margins between a cell's border and its text.
  virtual int32_t XMargin() const = 0;
  virtual int32_t YMargin() const = 0;

  // ---- Contents ----
  // State 0 (row -1) when a sheet's export starts, 1 before each row, 2
  // (row -1) at its end.
  virtual void ExportNotification(int32_t State, int32_t Row) = 0;
  virtual std::optional<TCellProperties> GetGridObject(int32_t Col, int32_t Row) const = 0;
  virtual std::u16string GetWideCells(int32_t Col, int32_t Row) const = 0;
  virtual std::u16string SaveCell(int32_t Col, int32_t Row) const = 0;
  virtual bool GetReadOnly(int32_t Col, int32_t Row) const = 0;
  virtual bool GetWordWrapEx() const = 0;
  // The plain text of a rich text, as the grid's rich-text editor gives
  // it; RtfToPlainText unless the grid has an editor of its own.
  virtual std::u16string RichTextToPlain(const std::string& Rtf) const;
  virtual bool IsComment(int32_t Col, int32_t Row, std::u16string& Comment) const = 0;
  // Negative when the row heads no outline node.
  virtual int32_t GetNodeLevel(int32_t Row) const = 0;
  virtual int32_t GetNodeSpan(int32_t Row) const = 0;
  virtual TGvPrintSettings& PrintSettings() = 0;

  // ---- Pictures ----
  // The cell's graphic; none unless the grid shows one there.
  virtual std::optional<TGvCellGraphic> GetCellGraphic(int32_t, int32_t) const { return std::nullopt; }
  // The size at which the cell's graphic prints in a box of Width x Height
  // pixels: its own size times Scale, shrunk to the box, its proportions
  // kept, when it would not fit. 0 x 0 without a graphic.
  virtual void GetPrintGraphicSize(int32_t Col, int32_t Row, int32_t Width, int32_t Height, double Scale,
                                   int32_t& PrintWidth, int32_t& PrintHeight) const;
  // A cell's size in pixels, with the block merged into it.
  virtual TGvSize CellSize(int32_t Col, int32_t Row) const;
  // A cell's rectangle in the grid, in pixels from the grid's top-left
  // corner, with the block merged into it.
  virtual platform::TRect CellRect(int32_t Col, int32_t Row) const;
  // Image Index of the grid's image list; false when there is none.
  virtual bool GetBitmap(int32_t, platform::TBitmap&) const { return false; }

  // ---- Appearance ----
  virtual TGvVisualProperties GetVisualProperties(int32_t Col, int32_t Row, bool FixedState) const = 0;
  virtual bool IsFixed(int32_t Col, int32_t Row) const = 0;
  virtual bool HasCellProperties(int32_t Col, int32_t Row) const = 0;
  virtual TGvColor Color() const = 0;
  virtual TGvColor FixedColor() const = 0;
  // kGvNoColor when the grid has none.
  virtual TGvColor FixedAppearanceColor() const = 0;
  virtual bool IsRotated(int32_t Col, int32_t Row, int32_t& Angle) const = 0;
  // The border pen and the sides (TGvCellBorders bits) of a cell.
  virtual void GetCellBorder(int32_t Col, int32_t Row, TGvPen& Pen, uint8_t& Borders) const = 0;
  virtual int32_t GetGridLineWidth() const = 0;
  virtual int32_t GridLineOptions() const = 0;
  virtual TGvColor GridLineColor() const = 0;
  // 1 when the grid shows numbers with spreadsheet-style formats.
  virtual int32_t FloatFormatKind() const = 0;
  virtual std::u16string FloatFormat() const = 0;
  TGvBorderPenEvent OnCellBorderPen;
  TGvFloatFormatEvent OnGetFloatFormat;

  // ---- Filling, for an import ----
  // A grid that only shows what it is bound to takes no imported cells:
  // the import refuses it before anything is read, and each setter below
  // raises "This grid cannot take imported cells" unless overridden.
  virtual bool CanImport() const { return false; }
  virtual void BeginUpdate() {}
  virtual void EndUpdate() {}
  virtual void ClearAll();
  virtual void SetDefRowHeightEx(int32_t Height);
  virtual void SetDefaultColWidth(int32_t Width);
  virtual void SetRowHeights(int32_t Row, int32_t Height);
  virtual void SetColWidths(int32_t Col, int32_t Width);
  virtual void SetRowColor(int32_t Row, TGvColor Value);
  virtual void SetRowFontColor(int32_t Row, TGvColor Value);
  virtual void MergeCells(int32_t Col, int32_t Row, int32_t Cols, int32_t Rows);
  virtual void SetReadOnly(int32_t Col, int32_t Row, bool Value);
  virtual TGvColor GetFontColors(int32_t Col, int32_t Row) const;
  virtual void SetFontColors(int32_t Col, int32_t Row, TGvColor Value);
  virtual void SetFontSizes(int32_t Col, int32_t Row, int32_t Points);
  virtual void SetFontNames(int32_t Col, int32_t Row, const std::u16string& Name);
  virtual void SetFontStyles(int32_t Col, int32_t Row, TGvFontStyle Style);
  virtual void SetColors(int32_t Col, int32_t Row, TGvColor Value);
  // Degrees, counter-clockwise; negative is clockwise.
  virtual void SetRotated(int32_t Col, int32_t Row, int32_t Angle);
  virtual void SetAlignments(int32_t Col, int32_t Row, TGvHAlignment Value);
  virtual void SetWideCells(int32_t Col, int32_t Row, const std::u16string& Text);
  virtual void SetCellEx(int32_t Col, int32_t Row, const std::u16string& Text);
  virtual void SetInts(int32_t Col, int32_t Row, int32_t Value);
  virtual void SetFloats(int32_t Col, int32_t Row, double Value);
  virtual void SetDates(int32_t Col, int32_t Row, double Value);
  virtual void SetTimes(int32_t Col, int32_t Row, double Value);
  virtual void AddComment(int32_t Col, int32_t Row, const std::u16string& Text);
  // A node at Row spanning Span rows, the node row included.
  virtual void AddNode(int32_t Row, int32_t Span);
  virtual void SetVAlignment(TGvVAlignment Value);
  // A picture shown in cell (Col, Row), replacing any there, without a
  // graphic until one is given it.
  virtual TGvCellPicture& CreatePicture(int32_t Col, int32_t Row, bool Transparent, int32_t StretchMode,
                                        int32_t Padding, TGvGraphicHAlign HAlignment, TGvGraphicVAlign VAlignment);
  virtual void RemovePicture(int32_t Col, int32_t Row);
  virtual bool FloatingFooterVisible() const { return false; }
  virtual int32_t FixedFooters() const { return 0; }
  virtual int32_t FixedRightCols() const { return 0; }
};

}  // namespace qm::gridxls
