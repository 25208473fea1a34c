// Copying a grid's selected cells to the clipboard.
#include "views/grid_clipboard.h"

#include <thread>

namespace qm::views {

namespace {

using platform::TRect;

// Output mode and the list's clipboard flag for the life of a copy, put
// back however it ends.
class TCopyInProgress {
public:
  explicit TCopyInProgress(TQMGvStringGrid& grid) : fGrid(grid) {
    if (fGrid.CurrentQMList) fGrid.CurrentQMList->DoingClipboardOperation = true;
    fGrid.SetOutputMode(TQMoutput::ClipboardPicture);
  }
  ~TCopyInProgress() {
    // The mode goes to Screen whatever it was before, so two of these guards must not be nested:
    // the inner one would end clipboard mode for the outer.
    fGrid.SetOutputMode(TQMoutput::Screen);
    if (fGrid.CurrentQMList) fGrid.CurrentQMList->DoingClipboardOperation = false;
    fGrid.InvalidateGrid();
  }
  // A copy's destructor would end clipboard mode while the first guard is still at work.
  TCopyInProgress(const TCopyInProgress&) = delete;
  TCopyInProgress& operator=(const TCopyInProgress&) = delete;

private:
  TQMGvStringGrid& fGrid;
};

int32_t SumOf(const std::vector<int32_t>& items, const std::function<int32_t(int32_t)>& size) {
  int32_t total = 0;
  for (int32_t item : items) total += size(item);
  return total;
}

}  // namespace

TCopiedCells CopiedCellsOf(const TQMGvStringGrid& grid, const TQMClipboardSettings& settings) {
  TCopiedCells cells;
  const platform::TGridRect s = grid.Selection();
  // Without a list, or with a selection that starts in the fixed rows or columns, both vectors
  // stay empty: the text then has no lines and the picture no size.
  if (grid.CurrentQMList == nullptr || s.Top < grid.FixedRows() || s.Left < grid.FixedCols()) return cells;
  if (settings.IncludeHeadings())
    for (int32_t r = 0; r < grid.FixedRows(); ++r) cells.rows.push_back(r);
  // The selection starts at or below the first unfixed row, so no heading row comes twice. With 3
  // fixed rows and rows 5 to 6 selected, the copy takes 0, 1, 2, 5, 6.
  for (int32_t r = s.Top; r <= s.Bottom && r < grid.RowCount(); ++r) cells.rows.push_back(r);
  if (settings.IncludeRowNumbers()) cells.columns.push_back(0);
  for (int32_t c = s.Left; c <= s.Right && c < grid.ColCount(); ++c) cells.columns.push_back(c);
  return cells;
}

std::vector<std::u16string> GridSelectionLines(TQMGvStringGrid& grid, const TQMClipboardSettings& settings) {
  const TCopiedCells cells = CopiedCellsOf(grid, settings);
  TCopyInProgress copying(grid);
  std::vector<std::u16string> lines;
  for (int32_t row : cells.rows) {
    std::u16string line;
    for (std::size_t i = 0; i < cells.columns.size(); ++i) {
      // The TAB goes before each cell but the first, so "a", an empty cell and "c" give a, two
      // TABs, c.
      if (i > 0) line += u'\t';
      line += grid.ShownCellText(grid.ColumnAtPosition(cells.columns[i]), row);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::unique_ptr<platform::TMetafile> GridSelectionPicture(TQMGvStringGrid& grid,
                                                           const TQMClipboardSettings& settings) {
  const TCopiedCells cells = CopiedCellsOf(grid, settings);
  // The same two functions size the picture and move the painting on, so the two agree: columns 50
  // and 70 wide with a line of 1 make 122.
  const auto width = [&grid](int32_t c) { return grid.ColWidths(c) + grid.GridLineWidth; };
  const auto height = [&grid](int32_t r) { return grid.RowHeights(r) + grid.GridLineWidth; };
  auto picture = std::make_unique<platform::TMetafile>(SumOf(cells.columns, width), SumOf(cells.rows, height));
  TCopyInProgress copying(grid);
  platform::TCanvas& canvas = picture->Canvas();
  canvas.Font = grid.Font;
  int32_t y = 0;
  for (int32_t row : cells.rows) {
    int32_t x = 0;
    for (int32_t column : cells.columns) {
      // The rectangle leaves the grid line out. With widths 50 and 70 and a line of 1, the second
      // cell runs from 51 to 121.
      const TRect rect{x, y, x + grid.ColWidths(column), y + grid.RowHeights(row)};
      grid.PaintCell(canvas, rect, grid.ColumnAtPosition(column), row, false);
      x += width(column);
    }
    y += height(row);
  }
  return picture;
}

void SaveToClipboard(TQMGvStringGrid& grid, TQMClipboardSettings settings, platform::TClipboard& clipboard,
                     const std::function<void(TQMGvStringGrid&, TQMClipboardSettings&)>& chooser) {
  // The settings came by value, so the chooser's changes hold for this copy only.
  if (chooser) chooser(grid, settings);
  std::u16string text;
  if (settings.ClipboardInclude_Text()) {
    for (const std::u16string& line : GridSelectionLines(grid, settings)) {
      if (!text.empty()) text += u"\r\n";
      text += line;
    }
  }
  std::unique_ptr<platform::TMetafile> picture;
  if (settings.ClipboardInclude_Image()) picture = GridSelectionPicture(grid, settings);
  // Text and picture are ready before the clipboard is opened, so a failure in building them comes
  // before the old contents are cleared, and the clipboard is held only briefly.
  clipboard.Open();
  try {
    clipboard.Clear();
    if (settings.ClipboardInclude_Text()) clipboard.SetAsText(text);
    if (picture) clipboard.SetPicture(std::move(picture));
  } catch (...) {
    clipboard.Close();
    throw;
  }
  clipboard.Close();
}

bool PutTextOnClipboard(const std::u16string& text, platform::TClipboard& clipboard, const TSleeper& sleep) {
  constexpr std::chrono::milliseconds kWaits[] = {std::chrono::milliseconds(100), std::chrono::milliseconds(200)};
  for (int attempt = 0;; ++attempt) {
    try {
      clipboard.Open();
      try {
        clipboard.SetAsText(text);
      } catch (...) {
        // Closed before the error goes on, so that the next attempt can open it again. A failed
        // Open does not come through here.
        clipboard.Close();
        throw;
      }
      clipboard.Close();
      return true;
    } catch (const platform::EClipboardError&) {
      // Tested before the wait is looked up: attempts 0 and 1 wait 100 and 200 ms, and attempt 2
      // throws, so the index stays within the two entries.
      if (attempt >= 2) throw platform::EClipboardError("Cannot set clipboard");
      const auto wait = kWaits[attempt];
      if (sleep)
        sleep(wait);
      else
        std::this_thread::sleep_for(wait);
    }
  }
}

}  // namespace qm::views
