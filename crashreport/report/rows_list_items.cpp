// Adding rows with their nesting, and collapsing and expanding groups.
#include "crashreport/report/rows_list_items.h"

#include <algorithm>

#include "crashreport/capture/utils_text.h"

namespace qm::crashreport {

TListViewItems::TListViewItems(std::vector<TListColumn> columns, TFontMetrics& listFont)
    : fColumns(std::move(columns)) {
  // Surplus columns are dropped here, so ColCount never exceeds the limit. The cells of a row are
  // not cut to match.
  if (fColumns.size() > static_cast<size_t>(kMaxListColumns)) fColumns.resize(kMaxListColumns);
  PrepareIndent(listFont);
}

void TListViewItems::PrepareIndent(TFontMetrics& listFont) {
  // A font that measures blanks as nothing wide would never reach the
  // minimum; no blank is narrower than a pixel on any real font.
  for (int32_t blanks = 0; blanks < kMinIndentPixels; ++blanks) {
    fSpaces += ' ';
    // The whole run is measured again each time, not one blank multiplied. With blanks 4 pixels
    // wide the widths are 4, 8, 12 and 16, so the loop stops at four blanks and a step of 16.
    fStep = MeasureTextWidth(listFont, fSpaces);
    if (fStep >= kMinIndentPixels) break;
  }
}

void TListViewItems::AddRow(std::vector<std::string> cells, std::string_view header, bool isHeader,
                            int32_t colourCode, int32_t image) {
  auto row = std::make_unique<TListViewItemRec>();
  std::string joined;
  for (const std::string& cell : cells) joined += cell;
  row->Cols = std::move(cells);
  // Column 0 must exist, because the indent below is written into it.
  if (row->Cols.empty()) row->Cols.emplace_back();
  row->Bmp = image;
  row->IsParent = isHeader;
  row->Empty = !isHeader && Trim(joined).empty();
  row->Param = colourCode;

  // The level counts headers since the last separator. Header, row, header, row gives 1, 1, 2, 2,
  // so the second header is itself indented. Further headers raise the level but not the indent,
  // which stays at one step.
  if (isHeader) ++fLevel;
  if (row->Empty) fLevel = 0;
  if (!row->Empty && fLevel >= 2) {
    row->Cols[0] = fSpaces + row->Cols[0];
    row->WidthStep = 1;
  }

  row->Header = header;
  // This links to the row added just before, not to the group's header; a header therefore has no
  // parent only when it opens a new block.
  row->Parent = fLastParent;
  fLastParent = row->Empty ? nullptr : row.get();

  fRows.push_back(std::move(row));
  ShowRowInList(fRows.back().get(), fListItems.size());
}

const TListViewItemRec* TListViewItems::RowOfListItem(int32_t position) const {
  if (position < 0 || position >= ListItemCount()) return nullptr;
  return fListItems[position];
}

bool TListViewItems::IsOnSign(TWindowPoint point, int32_t step) {
  return point.x >= step + 2 && point.x <= step + 12 && point.y >= 2 && point.y <= 12;
}

void TListViewItems::ClickOnItem(int32_t Index, TWindowPoint Point, bool OnSign) {
  const TListViewItemRec* clicked = RowOfListItem(Index);
  if (clicked == nullptr || !clicked->IsParent) return;
  // A header without a parent has its sign at the left edge, while one further down its block has
  // it one indent step in.
  if (OnSign && !IsOnSign(Point, clicked->Parent == nullptr ? 0 : fStep)) return;

  // Each listed row is also owned by fRows, as Delete removes it from both, so the search always
  // succeeds.
  auto found = std::find_if(fRows.begin(), fRows.end(),
                            [clicked](const auto& row) { return row.get() == clicked; });
  TListViewItemRec& header = **found;
  header.Expanded = !header.Expanded;

  // This is the control position where the next row of the group belongs. It advances past rows
  // that are shown, but stays put after a removal, because the following rows move up into the
  // gap.
  size_t position = static_cast<size_t>(Index) + 1;
  for (auto it = found + 1; it != fRows.end() && !(*it)->Empty; ++it) {
    TListViewItemRec& row = **it;
    // Rows already hidden by a collapsed nested group are not in the control, so removing them
    // again would take out a wrong row. The nested header keeps its own Expanded flag, which
    // restores its state later.
    const bool wasVisible = row.Visible;
    row.Visible = header.Expanded;
    if (row.Visible) {
      if (!wasVisible) ShowRowInList(&row, position);
      ++position;
      // A collapsed nested group keeps its own rows hidden.
      if (row.IsParent && !row.Expanded) break;
    } else if (wasVisible) {
      RemoveListItem(position);
    }
  }
}

void TListViewItems::Delete(int32_t Index) {
  if (Index < 0 || Index >= Count()) return;
  const TListViewItemRec* doomed = fRows[Index].get();
  // The control and the other rows must not keep the freed row.
  fListItems.erase(std::remove(fListItems.begin(), fListItems.end(), doomed), fListItems.end());
  for (auto& row : fRows) {
    if (row->Parent == doomed) row->Parent = nullptr;
  }
  // The next AddRow would otherwise link its row to freed memory.
  if (fLastParent == doomed) fLastParent = nullptr;
  // Erasing frees the row, so it comes after everything that compares against its pointer.
  fRows.erase(fRows.begin() + Index);
}

void TListViewItems::Clear() {
  fListItems.clear();
  fRows.clear();
  fLastParent = nullptr;
  // Without this reset the first header added after clearing could be indented as a nested one.
  fLevel = 0;
}

void TListViewItems::ShowRowInList(TListViewItemRec* row, size_t position) {
  position = std::min(position, fListItems.size());
  fListItems.insert(fListItems.begin() + static_cast<std::ptrdiff_t>(position), row);
}

void TListViewItems::RemoveListItem(size_t position) {
  if (position < fListItems.size())
    fListItems.erase(fListItems.begin() + static_cast<std::ptrdiff_t>(position));
}

}  // namespace qm::crashreport
