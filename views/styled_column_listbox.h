// TStyledColumnListbox: the list box for small tables. Each item is one row
// whose columns are separated by tab characters, drawn in fixed-width
// columns under a header whose sections the user clicks to sort and drags
// to resize. Numbers stand right-aligned in their columns; texts too wide
// for a column end in an ellipsis. It wears the colours of a component
// style: its own for items, the suite's current one for the header. A
// table longer than the box scrolls by the wheel, a bar and the keys.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/control.h"
#include "platform/window/mouse_buttons.h"
#include "views/header_control.h"
#include "views/style_hooks.h"

namespace qm::views {

using TArrayOfStrings = std::vector<std::vector<std::u16string>>;

class TStyledColumnListbox;
// Sorts the list box's items on a column (0 to 5) in a direction.
using TSortStringsOnColumn = std::function<void(TStyledColumnListbox& sender, int32_t column, bool ascending)>;

// Whether text reads as a whole or decimal number: an optional sign, then
// digits, with single commas or points between digits ("1,000", "-3.14").
bool IsANumber(std::u16string_view text);

// text as it fits in width pixels of the canvas's font: unchanged when it
// fits, else cut at the end where an ellipsis takes the place of the rest.
std::u16string ShortenedToWidth(platform::TCanvas& canvas, const std::u16string& text, int32_t width);

class TStyledColumnListbox : public platform::TControl, public IGvStyle, public platform::TScrolledRows {
public:
  static constexpr int32_t kSortableColumns = 6;

  // In the colours of style 0 until a form gives it another.
  TStyledColumnListbox();
  ~TStyledColumnListbox() override;

  // Text, background (also the control's colour), selection and selected
  // text colours of the style.
  void SetComponentStyle(TGvStyle style) override;

  std::vector<std::u16string> Items;
  int32_t ItemIndex = -1;
  int32_t ItemHeight = 16;

  // Lets the owner change an item's text just before it is drawn.
  std::function<std::u16string(TStyledColumnListbox& sender, int32_t index, const std::u16string& current)>
      OnConvertItemText;
  // The owner sorts Items on the column.
  TSortStringsOnColumn OnSortTheColumn;
  // When set, it draws every item instead of the list.
  std::function<void(TStyledColumnListbox& sender, int32_t index, const platform::TRect& rect, bool selected)>
      OnDrawItem;

  platform::TColor SelectedColour = platform::clHighlight;
  platform::TColor SelectedTextColour = platform::clHighlightText;
  platform::TColor BackgroundColour = platform::clWindow;
  platform::TColor TextColour = platform::clWindowText;

  int32_t ColumnWidths() const { return fColumnWidths; }
  void SetColumnWidths(int32_t w);

  THeaderControl* HeaderControl() const { return FHeaderControl; }
  // Keeps header (which must outlive the list or be unset first) and, when
  // there is one, draws its sections and follows its clicks and resizing.
  void SetHeaderControl(THeaderControl* header);

  // Shows sdata[current] under header; empties the list whatever happens.
  void SetStringData(const TArrayOfStrings& sdata, THeaderControl* AHeaderControl, int32_t current);
  void SetCurrentStringSet(int32_t i);
  int32_t CurrentStringSet() const { return fCurrentStringSet; }
  const TArrayOfStrings& CurrentStrings() const { return fCurrentStrings; }
  int32_t CurrentSortColumn() const { return fCurrentSortColumn; }
  // The direction the next sort of the column passes on.
  bool SortAscending(int32_t column) const;

  // The item at the top, within what the items allow however they changed.
  int32_t TopRow() const;
  platform::TRowsInView RowsInView() const override;
  void ScrollToRow(int32_t row) override;

  // A click on header section: sorts on that column (sections 0 to 5).
  void SortColumnClicked(int32_t section);
  void DrawItem(platform::TCanvas& canvas, int32_t index, const platform::TRect& rect, bool selected);
  void DrawHeaderSection(THeaderControl& header, int32_t section, const platform::TRect& rect, platform::TCanvas& canvas);

protected:
  void Paint(platform::TCanvas& canvas, const platform::TRect& area) override;
  // Up and Down scroll by an item, Page Up and Page Down by a boxful, Home
  // and End to either end.
  void DoKeyDown(uint16_t& key, platform::TShiftState shift) override;

private:
  void DrawColumnText(platform::TCanvas& canvas, const std::u16string& text, int32_t left, int32_t right, int32_t top);
  // How many whole items the box shows at once.
  int32_t ItemsShown() const;
  void TakeColumnWidthFromHeader();
  void ShowSet(int32_t i);

  THeaderControl* FHeaderControl = nullptr;
  TArrayOfStrings fCurrentStrings;
  std::array<bool, kSortableColumns> fSortAscending{};
  int32_t fCurrentSortColumn = -1;
  int32_t fCurrentStringSet = -1;
  int32_t fColumnWidths = 80;
  int32_t fTopRow = 0;
};

}  // namespace qm::views
