// Painting the list pages' rows and folding their groups.
#include "crashreport/report/dialog_forms_rows.h"

#include "crashreport/capture/central_state.h"
#include "crashreport/capture/lists_modules.h"
#include "crashreport/capture/lists_runtime.h"
#include "crashreport/capture/options_module.h"
#include "crashreport/report/dialog_canvas.h"
#include "crashreport/report/dialog_forms_text.h"
#include "crashreport/report/dialog_pictures.h"
#include "crashreport/report/rows_group_header.h"
#include "crashreport/report/rows_pages.h"
#include "platform/rt/utf.h"
#include "platform/window/keys.h"
#include "platform/window/system_colours.h"

namespace qm::crashreport {

namespace {

// Shows a list page in a grid whose row 0 holds the column captions and whose row n shows list
// position n - 1. The item list is filled once from the capture state and decides which rows are
// visible; clicks and activation go to it, and Refit then brings the grid's row count into line.
// Drawing comes cell by cell, but DrawRow has PaintRow paint the entire row and clips it to the
// cell, which lets a header's text run across the columns.
constexpr int32_t kListRowHeight = 17;
constexpr platform::TColor BackgroundBrushSelected = Rgb(204, 218, 241);
constexpr platform::TColor BackgroundBrushUnselected = Rgb(255, 255, 255);
constexpr platform::TColor FrameBrushSelected = Rgb(49, 106, 197);
constexpr platform::TColor FrameBrushUnselected = Rgb(152, 181, 226);
constexpr platform::TColor BottomBrush = Rgb(123, 164, 224);
constexpr platform::TColor LineBrush = Rgb(206, 203, 194);
// Header texts by colour code: a calling thread, the running thread, the
// exception's thread that is not running, the exception's running thread.
constexpr platform::TColor kHeaderTextColours[4] = {Rgb(96, 96, 96), Rgb(0, 0, 128), Rgb(96, 96, 96),
                                                    Rgb(128, 0, 0)};

// Any value other than right or centre is taken as left.
TTextAlign AlignOf(TColumnAlign align) {
  switch (align) {
    case TColumnAlign::caRight: return TTextAlign::taRight;
    case TColumnAlign::caCenter: return TTextAlign::taCenter;
    default: return TTextAlign::taLeft;
  }
}

// A list that was not captured adds no rows, and the page then shows just its captions.
void FillRows(TListViewItems& items, TListPage page, const TCrashModuleOptions& options) {
  switch (page) {
    case TListPage::lpCallStack:
      if (const TCrashStackList* stack = CentralHandlerState().ReportCallStack.get())
        AddCallStackRows(items, *stack, options,
                         [&options](const TCrashDebugInfo& row) { return BuildStackGroupHeader(row, false, options); });
      return;
    case TListPage::lpModules:
      if (RegisteredModules) AddModuleRows(items, *RegisteredModules);
      return;
    case TListPage::lpProcesses:
      if (RunningProcesses) AddProcessRows(items, *RunningProcesses);
      return;
  }
}

}  // namespace

TListPageGrid::TListPageGrid(TListPage page, const TCrashModuleOptions& options, std::string settingsFile)
    : fPage(page), fSettingsFile(std::move(settingsFile)) {
  TCanvasFontMetrics metrics(Font);
  fItems = std::make_unique<TListViewItems>(ListPageColumns(page, options, fSettingsFile), metrics);
  FillRows(*fItems, page, options);
  // No lines between the cells: a header's text runs on across them. The
  // current row is the list's focused item, selected as a whole.
  Options = platform::TGridOptions{platform::TGridOption::goRowSelect};
  Color = platform::clWhite;
  GridLineWidth = 0;
  SetDefaultRowHeight(kListRowHeight);
  SetColCount(fItems->ColCount());
  SetFixedCols(0);
  // The widths come from the item list's columns, which were built from the settings file and
  // measured in the grid's font.
  for (int32_t col = 0; col < fItems->ColCount(); ++col) SetColWidths(col, fItems->Column(col).Width);
  Refit();
  SetFixedRows(1);
  SetLeftCol(0);
  OnDrawCell = [this](platform::TCanvas& canvas, int32_t col, int32_t row, const platform::TRect& rect,
                      platform::TGridDrawState state) { DrawRow(canvas, col, row, rect, state); };
  OnMouseDown = [this](platform::TMouseButton, platform::TShiftState, int32_t x, int32_t y) {
    const platform::TGridCoord cell = MouseToCell(x, y);
    // Row 0 is the captions, and negative coordinates mean the click hit no cell.
    if (cell.Y < 1 || cell.X < 0) return;
    // From the row's start, which may be scrolled out of view.
    const platform::TRect rect = CellRect(cell.X, cell.Y);
    int32_t rowLeft = rect.Left;
    // Taking off the columns before the cell gives the row's true start. With a cell of column 2
    // at 150 and columns of 100 and 80 before it, the row starts at -30, so a click at x = 160 is
    // 190 into the row.
    for (int32_t c = 0; c < cell.X; ++c) rowLeft -= ColWidths(c);
    fItems->ClickOnItem(cell.Y - 1, TWindowPoint{x - rowLeft, y - rect.Top}, true);
    Refit();
  };
  // A double click or Enter activates the current row of the call stack.
  OnDblClick = [this] { ActivateCurrentRow(); };
  OnKeyDown = [this](uint16_t& key, platform::TShiftState) {
    // Enter is swallowed on the call stack page alone; on the others it passes on unchanged.
    if (key != platform::VK_RETURN || fPage != TListPage::lpCallStack) return;
    ActivateCurrentRow();
    key = 0;
  };
}

void TListPageGrid::ActivateCurrentRow() {
  // Double clicks arrive here from all the pages, so the page is checked again, and the caption
  // row has no item to activate.
  if (fPage != TListPage::lpCallStack || Row() < 1) return;
  ActivateCallStackItem(*fItems, Row() - 1);
  Refit();
}

// The widths are read from the grid in column order and saved under this page, so fPage and
// fSettingsFile must still be intact here.
TListPageGrid::~TListPageGrid() {
  std::vector<int32_t> widths;
  for (int32_t col = 0; col < ColCount(); ++col) widths.push_back(ColWidths(col));
  SaveColumnWidths(fSettingsFile, fPage, widths);
}

// The one extra row is for the captions. Needed after anything that may fold or unfold a group, as
// that changes how many items are visible.
void TListPageGrid::Refit() { SetRowCount(fItems->ListItemCount() + 1); }

void TListPageGrid::DrawRow(platform::TCanvas& canvas, int32_t col, int32_t row, const platform::TRect& rect,
                            platform::TGridDrawState state) {
  if (col < 0 || col >= fItems->ColCount()) return;
  if (row == 0) {
    FillSolid(canvas, rect, platform::ColorToRGB(platform::clBtnFace));
    canvas.Brush.Style = platform::TBrushStyle::bsClear;
    DrawTextEndEllipsis(canvas, {rect.Left + 6, rect.Top, rect.Right - 6, rect.Bottom},
                        platform::Utf8ToUtf16(fItems->Column(col).Caption), AlignOf(fItems->Column(col).Align));
    return;
  }
  // The whole row is painted as one, and each cell keeps its part of it.
  int32_t rowLeft = rect.Left, rowRight = rect.Left;
  // Finds the row's full extent from one cell. With columns of 100, 80 and 60 and column 1 at 100,
  // rowLeft is 100 - 100 = 0 and rowRight is 100 + 80 + 60 = 240.
  for (int32_t c = 0; c < fItems->ColCount(); ++c) {
    if (c < col) rowLeft -= ColWidths(c);
    if (c >= col) rowRight += ColWidths(c);
  }
  // A white ground first, because PaintRow leaves the indent and two pixels at the left untouched,
  // and paints nothing for a position without a row.
  FillSolid(canvas, rect, BackgroundBrushUnselected);
  canvas.PushClipRect(rect);
  PaintRow(canvas, row - 1, {rowLeft, rect.Top, rowRight, rect.Bottom}, state.gdSelected, row == Row());
  canvas.PopClip();
}

// Takes item by value: a header may move its left edge, and the focus frame at the end then
// follows the moved edge.
void TListPageGrid::PaintRow(platform::TCanvas& canvas, int32_t position, platform::TRect item, bool selected,
                             bool focus) {
  const TListViewItemRec* r = fItems->RowOfListItem(position);
  if (r == nullptr) return;
  const int32_t indent = fItems->Step() * r->WidthStep;
  // The fill starts after the indent, so the selection's colour does not reach into the margin
  // left of a nested row.
  FillSolid(canvas, {item.Left + indent + 2, item.Top, item.Right, item.Bottom}, selected ? BackgroundBrushSelected : BackgroundBrushUnselected);
  canvas.Font = Font;
  canvas.Font.Color = platform::clBlack;
  canvas.Brush.Style = platform::TBrushStyle::bsClear;
  if (r->IsParent) {
    // A calling thread's group stands one step in from the groups around it.
    if ((r->Param & 3) == 0) item.Left += fItems->Step();
    FillSolid(canvas, {item.Left + 2, item.Bottom - 2, item.Right, item.Bottom}, BottomBrush);
    canvas.Brush.Style = platform::TBrushStyle::bsClear;
    canvas.Font.Style = platform::TFontStyle::fsBold;
    // The lowest two bits of Param are the colour code, so the index stays within 0 to 3 whatever
    // the other bits hold.
    canvas.Font.Color = kHeaderTextColours[r->Param & 3];
    DrawTextEndEllipsis(canvas, {item.Left + 15, item.Top - 1, item.Right, item.Bottom},
                        platform::Utf8ToUtf16(r->Header), TTextAlign::taLeft);
    canvas.Font.Style = platform::TFontStyle::None;
    canvas.Font.Color = platform::clBlack;
    DrawTransparentBitmap(canvas, DialogPicture(r->Expanded ? TDialogPicture::dpMinus : TDialogPicture::dpPlus),
                          item.Left + 1, item.Top + 1, kSignSize, kSignSize);
  } else {
    if (r->Bmp != kNoRowImage)
      DrawTransparentBitmap(canvas, RowImage(r->Bmp), item.Left + indent + 2, item.Top, kRowImageSize,
                            kRowImageSize);
    int32_t x = item.Left;
    for (int32_t i = 0; i < fItems->ColCount(); ++i) {
      const int32_t width = ColWidths(i);
      // The first column leaves 20 pixels for the image, the others 6 on both sides: column 0 of
      // width 100 at 0 gives 20 to 98, column 1 of width 80 at 100 gives 106 to 174.
      const platform::TRect cell{i == 0 ? x + 20 : x + 6, item.Top, i == 0 ? x + width - 2 : x + width - 6,
                                 item.Bottom};
      x += width;
      // A blank row gets neither rule nor text, but x has already moved on to the next column.
      if (r->Empty) continue;
      FillSolid(canvas, {item.Left + indent + 2, item.Bottom - 1, item.Right, item.Bottom}, LineBrush);
      canvas.Brush.Style = platform::TBrushStyle::bsClear;
      // A row may have fewer cells than the grid has columns; the rest are drawn as empty text.
      DrawTextEndEllipsis(canvas, cell, platform::Utf8ToUtf16(i < int32_t(r->Cols.size()) ? r->Cols[size_t(i)] : ""),
                          AlignOf(fItems->Column(i).Align));
    }
  }
  // The current row is framed even while the grid lacks the focus, but then in the paler colour.
  if (focus)
    FrameSolid(canvas, {item.Left + indent + 2, item.Top, item.Right, item.Bottom},
              selected && Focused() ? FrameBrushSelected : FrameBrushUnselected);
}

}  // namespace qm::crashreport
