// The rows of one list page of the detailed exception dialog (call stack,
// modules, processes): a flat sequence of rows that also forms a shallow
// tree. A header row opens a group and the rows after it belong to it until
// a blank separator row; rows after a second header (with no separator in
// between) are nested one indent step deeper. Clicking a header's sign
// collapses or expands its group.
//
// This is the model behind a list control, without drawing: it keeps every
// row, and the sequence of rows the control shows (ListItem), which a view
// mirrors. A view paints row ListItem(i) at position i, indenting it by
// Step() x WidthStep pixels.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "crashreport/report/facts_text_measure.h"
#include "crashreport/report/facts_window_system.h"

namespace qm::crashreport {

// The alignment table has this many entries; further columns are not shown.
inline constexpr int32_t kMaxListColumns = 16;
inline constexpr int32_t kNoRowImage = -1;
// The indent step is the shortest run of blanks at least this wide.
inline constexpr int32_t kMinIndentPixels = 14;

// Row images.
inline constexpr int32_t kImageSystemModule = 0;
inline constexpr int32_t kImagePackage = 1;
inline constexpr int32_t kImageMainModule = 2;
inline constexpr int32_t kImageSourceRow = 3;

// Header colour-code bits.
inline constexpr int32_t kRunningThreadBit = 1;
inline constexpr int32_t kExceptionThreadBit = 2;

enum class TColumnAlign : uint8_t { caLeft, caRight, caCenter };

struct TListColumn {
  std::string Caption;
  TColumnAlign Align = TColumnAlign::caLeft;
  int32_t Width = 0;
};

struct TListViewItemRec {
  std::vector<std::string> Cols;  // column 0 may start with indent blanks
  int32_t Bmp = kNoRowImage;
  int32_t WidthStep = 0;  // 0, or 1 inside a nested group
  int32_t Param = 0;      // header colour code
  bool IsParent = false;  // a header row
  bool Expanded = true;
  bool Empty = false;  // a separator: not a header and every cell blank
  bool Visible = true;
  std::string Header;
  // The previous non-separator row when this one was added; none after a
  // separator and for the first row.
  const TListViewItemRec* Parent = nullptr;
};

class TListViewItems {
public:
  // The columns of the list are fixed from here on; listFont measures the
  // list's font (for the indent step).
  TListViewItems(std::vector<TListColumn> columns, TFontMetrics& listFont);

  void AddRow(std::vector<std::string> cells, std::string_view header, bool isHeader,
              int32_t colourCode, int32_t image);
  // Toggles the group of the header shown at control position Index. The
  // point is in the row's own coordinates (the view subtracts the top-left
  // of the row's rectangle). With OnSign the click must hit the sign.
  void ClickOnItem(int32_t Index, TWindowPoint Point, bool OnSign);
  // Row Index of the list (not a control position); out-of-range is ignored.
  void Delete(int32_t Index);
  void Clear();

  int32_t Count() const { return static_cast<int32_t>(fRows.size()); }
  const TListViewItemRec& Row(int32_t index) const { return *fRows.at(index); }

  // What the control shows.
  int32_t ListItemCount() const { return static_cast<int32_t>(fListItems.size()); }
  // Null outside the control's items.
  const TListViewItemRec* RowOfListItem(int32_t position) const;

  int32_t ColCount() const { return static_cast<int32_t>(fColumns.size()); }
  const TListColumn& Column(int32_t column) const { return fColumns.at(column); }
  int32_t Step() const { return fStep; }
  const std::string& Spaces() const { return fSpaces; }

  // The sign of a header indented by step pixels: 13 x 13 at (step + 1, 1),
  // answering clicks in [step + 2, step + 12] x [2, 12].
  static bool IsOnSign(TWindowPoint point, int32_t step);

private:
  void PrepareIndent(TFontMetrics& listFont);
  void ShowRowInList(TListViewItemRec* row, size_t position);
  void RemoveListItem(size_t position);

  std::vector<TListColumn> fColumns;
  std::vector<std::unique_ptr<TListViewItemRec>> fRows;
  std::vector<TListViewItemRec*> fListItems;
  const TListViewItemRec* fLastParent = nullptr;
  std::string fSpaces;
  int32_t fStep = 0;
  int32_t fLevel = 0;
};

}  // namespace qm::crashreport
