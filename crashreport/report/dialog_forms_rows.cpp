// Painting the list pages' rows and folding their groups.
#include "crashreport/report/dialog_forms_rows.h"

#include "crashreport/capture/central_state.h"
#include "crashreport/capture/lists_modules.h"
#include "crashreport/capture/lists_runtime.h"
#include "crashreport/capture/options_module.h"
#include "crashreport/report/dialog_forms_text.h"
#include "crashreport/report/rows_group_header.h"
#include "crashreport/report/rows_pages.h"
#include "platform/rt/utf.h"
#include "platform/window/system_colours.h"

namespace qm::crashreport {

namespace {

constexpr int32_t kListRowHeight = 17;
// Colours as the canvas takes them: blue, green, red from the high byte.
constexpr platform::TColor Rgb(int r, int g, int b) { return platform::TColor(r | g << 8 | b << 16); }
constexpr platform::TColor kRowSelected = Rgb(204, 218, 241);
constexpr platform::TColor kRowUnselected = Rgb(255, 255, 255);
constexpr platform::TColor kHeaderRule = Rgb(123, 164, 224);
constexpr platform::TColor kRowRule = Rgb(206, 203, 194);
// Header backgrounds by colour code: plain, running thread, exception
// thread, both.
constexpr platform::TColor kHeaderColours[4] = {Rgb(232, 238, 250), Rgb(220, 242, 220), Rgb(250, 222, 222),
                                                Rgb(250, 232, 205)};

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

TListPageGrid::TListPageGrid(TListPage page, const TCrashModuleOptions& options) {
  TCanvasFontMetrics metrics(Font);
  fItems = std::make_unique<TListViewItems>(ListPageColumns(page, options, kLibrarySettingsFileName), metrics);
  FillRows(*fItems, page, options);
  // No lines between the cells: a header's text runs on across them.
  Options = platform::TGridOptions{};
  GridLineWidth = 0;
  SetDefaultRowHeight(kListRowHeight);
  SetColCount(fItems->ColCount());
  SetFixedCols(0);
  for (int32_t col = 0; col < fItems->ColCount(); ++col) SetColWidths(col, fItems->Column(col).Width);
  Refit();
  SetFixedRows(1);
  SetLeftCol(0);
  OnDrawCell = [this](platform::TCanvas& canvas, int32_t col, int32_t row, const platform::TRect& rect,
                      platform::TGridDrawState state) { DrawRow(canvas, col, row, rect, state); };
  OnMouseDown = [this](platform::TMouseButton, platform::TShiftState, int32_t x, int32_t y) {
    const platform::TGridCoord cell = MouseToCell(x, y);
    if (cell.Y < 1) return;
    const platform::TRect rect = CellRect(0, cell.Y);
    fItems->ClickOnItem(cell.Y - 1, TWindowPoint{x - rect.Left, y - rect.Top}, true);
    Refit();
  };
}

void TListPageGrid::ToggleGroup(int32_t Index) {
  fItems->ClickOnItem(Index, TWindowPoint{fItems->Step() + 6, 6}, false);
  Refit();
}

void TListPageGrid::Refit() { SetRowCount(fItems->ListItemCount() + 1); }

void TListPageGrid::DrawRow(platform::TCanvas& canvas, int32_t col, int32_t row, const platform::TRect& rect,
                            platform::TGridDrawState state) {
  if (col < 0 || col >= fItems->ColCount()) return;
  canvas.Brush.Style = platform::TBrushStyle::bsSolid;
  if (row == 0) {
    canvas.Brush.Color = platform::ColorToRGB(platform::clBtnFace);
    canvas.FillRect(rect);
    canvas.Brush.Style = platform::TBrushStyle::bsClear;
    canvas.TextOut(rect.Left + 3, rect.Top + 1, platform::Utf8ToUtf16(fItems->Column(col).Caption));
    return;
  }
  const TListViewItemRec* item = fItems->RowOfListItem(row - 1);
  if (item == nullptr) return;
  const int32_t indent = fItems->Step() * item->WidthStep;
  if (item->IsParent) {
    canvas.Brush.Color = kHeaderColours[item->Param & 3];
    canvas.FillRect(rect);
    canvas.Brush.Color = kHeaderRule;
    canvas.FillRect(platform::TRect{rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom});
    // The header's text runs across the cells: each cell draws its part.
    const int32_t rowLeft = rect.Left - (CellRect(col, row).Left - CellRect(0, row).Left);
    canvas.Brush.Style = platform::TBrushStyle::bsClear;
    canvas.Font.Style = platform::TFontStyle::fsBold;
    canvas.SetClipRect(rect);
    canvas.TextOut(rowLeft + indent + 18, rect.Top + 1, platform::Utf8ToUtf16(item->Header));
    canvas.ClearClipRect();
    canvas.Font.Style = platform::TFontStyle::None;
    if (col == 0) {
      // The sign: a box with minus, and plus while the group is folded.
      const platform::TRect box{rect.Left + indent + 2, rect.Top + 2, rect.Left + indent + 13, rect.Top + 13};
      canvas.Brush.Style = platform::TBrushStyle::bsClear;
      canvas.Rectangle(box);
      canvas.TextOut(box.Left + 2, box.Top - 3, item->Expanded ? u"-" : u"+");
    }
    return;
  }
  canvas.Brush.Color = state.gdSelected ? kRowSelected : kRowUnselected;
  canvas.FillRect(rect);
  if (item->Empty) return;
  canvas.Brush.Color = kRowRule;
  canvas.FillRect(platform::TRect{rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom});
  const std::u16string text = platform::Utf8ToUtf16(col < int32_t(item->Cols.size()) ? item->Cols[size_t(col)] : "");
  canvas.Brush.Style = platform::TBrushStyle::bsClear;
  const int32_t width = canvas.TextExtent(text).cx;
  int32_t x = rect.Left + 3 + (col == 0 ? indent : 0);
  if (fItems->Column(col).Align == TColumnAlign::caRight) x = rect.Right - 3 - width;
  if (fItems->Column(col).Align == TColumnAlign::caCenter) x = rect.Left + (rect.Width() - width) / 2;
  canvas.TextOut(x, rect.Top + 1, text);
}

}  // namespace qm::crashreport
