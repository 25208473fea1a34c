// TGvGridExcelIO: what a grid cell holds besides its text and format, its
// picture and its comment, written into a sheet, and a sheet's pictures
// and comments read back into grid cells.
#include <cmath>

#include "gridxls/excel_file.h"
#include "gridxls/grid_excel_io.h"
#include "gridxls/grid_excel_messages.h"
#include "gridxls/grid_export_texts.h"
#include "gridxls/picture_anchors.h"
#include "gridxls/picture_loading.h"
#include "gridxls/xls_messages.h"
#include "platform/rt/stream.h"

namespace qm::gridxls {

namespace {

// A comment box's size in pixels unless the owner changes it, and where it
// lies from the cell beside the commented one, one row up.
constexpr int32_t kCommentBoxWidth = 130;
constexpr int32_t kCommentBoxHeight = 75;
constexpr int32_t kCommentBoxRight = 14;
constexpr int32_t kCommentBoxDown = 8;

// Offsets past these (of 1024 and 255) put a picture's corner in the next
// column or row.
constexpr int32_t kHalfColumn = 512;
constexpr int32_t kHalfRow = 127;

// Where a graphic of Size starts in a cell of Cell pixels: at its far
// end (right or bottom), centred, else 1 pixel in. A graphic too large
// for a centred place keeps the offset of 1.
int32_t GraphicOffset(bool AtFarEnd, bool Centred, int32_t Size, int32_t Cell) {
  if (AtFarEnd) return Cell - Size;
  if (Centred && Size < Cell) return (Cell - Size) / 2;
  return 1;
}

int32_t RoundedPixels(double value) { return static_cast<int32_t>(std::nearbyint(value)); }

}  // namespace

void TGvGridExcelIO::ExportCellPicture(TExcelFile& File, int32_t c, int32_t w, int32_t r, int32_t xr, int32_t xc) {
  TGvStringGrid& grid = Grid();
  const std::optional<TGvCellGraphic> G = grid.GetCellGraphic(w, r);
  if (!G) return;
  const std::optional<TGvGraphic> graphic = CellGraphicObject(grid, w, r);
  if (!graphic) return;
  const TWorkbookPicture picture = WorkbookPicture(*graphic);

  // The box the graphic may fill: the merged block it heads.
  const TXlsCellRange block = File.GetCellMergedBounds(xr, xc);
  int32_t boxWidth = 0;
  int32_t boxHeight = 0;
  for (int32_t i = c; i <= c + block.Right - xc; ++i) boxWidth += grid.GetColWidths(i);
  for (int32_t i = r; i <= r + block.Bottom - xr; ++i) boxHeight += grid.GetRowHeights(i);
  int32_t pw = 0;
  int32_t ph = 0;
  grid.GetPrintGraphicSize(w, r, boxWidth, boxHeight, 1.0, pw, ph);
  const TGvSize cell = grid.CellSize(w, r);
  const int32_t dx = GraphicOffset(G->HAlignment == TGvGraphicHAlign::Right, G->HAlignment == TGvGraphicHAlign::Center,
                                   pw, cell.Width);
  const int32_t dy = GraphicOffset(G->VAlignment == TGvGraphicVAlign::Bottom, G->VAlignment == TGvGraphicVAlign::Center,
                                   ph, cell.Height);
  File.AddImage(picture.Data, picture.Type, AnchorFromPixels(&File, xr, xc, dy, dx, ph, pw),
                TGxAnchorType::at_MoveAndDontResize);
}

void TGvGridExcelIO::ExportCellComment(TExcelFile& File, int32_t xr, int32_t xc, const std::u16string& Comment) {
  TGvStringGrid& grid = Grid();
  const TXlsCellRange block = File.GetCellMergedBounds(xr, xc);
  int32_t width = kCommentBoxWidth;
  int32_t height = kCommentBoxHeight;
  const std::u16string text = CleanCellText(Comment, Options.ExportRawRTF, grid);
  if (OnGetCommentBoxSize) OnGetCommentBoxSize(grid, text, height, width);
  // Beside the merged block and one row up; a box above row 1 starts in it.
  const TImageProperties box = AnchorFromPixels(&File, xr - 1, xc + block.Right - block.Left + 1, kCommentBoxDown,
                                                kCommentBoxRight, height, width);
  File.SetCellComment(xr, xc, text, box);
}

void TGvGridExcelIO::ImportPictures(TExcelFile& File, double Z) {
  TGvStringGrid& grid = Grid();
  const int32_t count = File.GetRowPictureCount(0);
  for (int32_t i = 0; i < count; ++i) {
    platform::TMemoryStream data;
    TXlsImgTypes type = TXlsImgTypes::xli_Unknown;
    TClientAnchor anchor;
    File.GetPicture(-1, i, &data, type, anchor);
    // A corner in the right half of its column, or the lower half of its
    // row, belongs to the next cell.
    const int32_t col = anchor.Col1 + (anchor.Dx1 > kHalfColumn ? 1 : 0);
    const int32_t row = anchor.Row1 + (anchor.Dy1 > kHalfRow ? 1 : 0);
    const int32_t lastCol = anchor.Col2 + FGridStartCol - FXlsStartCol;
    const int32_t lastRow = anchor.Row2 + FGridStartRow - FXlsStartRow;
    if (AutoResizeGrid) {
      if (grid.GetColCountEx() < lastCol + 2 && grid.GetFixedColsEx() < lastCol + 2) grid.SetColCountEx(lastCol + 2);
      if (grid.GetRowCountEx() < lastRow + 2 && grid.GetFixedRowsEx() < lastRow + 2) grid.SetRowCountEx(lastRow + 2);
    }
    if (anchor.Row1 < FXlsStartRow || anchor.Col1 < FXlsStartCol || grid.GetColCountEx() < lastCol ||
        grid.GetRowCountEx() < lastRow)
      continue;
    const int32_t gc = FGridStartCol + col - FXlsStartCol;
    const int32_t gr = FGridStartRow + row - FXlsStartRow;
    TGvCellPicture& shown = grid.CreatePicture(gc, gr, false, 0, 0, TGvGraphicHAlign::Left, TGvGraphicVAlign::Top);
    try {
      grid.MergeCells(gc, gr, anchor.Col2 - col + 1, anchor.Row2 - row + 1);
      data.Seek(0);
      int32_t width = 0;
      int32_t height = 0;
      AnchorSizeInPixels(File, anchor, width, height);
      TPicture loaded;
      if (!LoadPictureFromBlip(data, type, loaded)) RaiseXls(msg::NotHandled);
      shown.Graphic = std::make_shared<const TGvGraphic>(
          StretchedBitmap(loaded, RoundedPixels(width * Z), RoundedPixels(height * Z)));
    } catch (const std::exception&) {
      // A picture that cannot be shown leaves its cell; the others go on.
      grid.RemovePicture(gc, gr);
    }
  }
}

void TGvGridExcelIO::ImportRowComments(TExcelFile& File, int32_t x, int32_t g) {
  TGvStringGrid& grid = Grid();
  for (int32_t k = 0; k < File.GetRowCommentCount(x); ++k) {
    const int32_t h = File.GetRowCommentColumn(x, k) + FGridStartCol - FXlsStartCol;
    // A comment on a column left of the imported ones has no grid cell.
    if (h >= 0) grid.AddComment(h, g, File.GetRowComment(x, k));
  }
}

}  // namespace qm::gridxls
