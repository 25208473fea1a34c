// Radio groups.
#include "platform/window/radio_group.h"

#include <algorithm>
#include <vector>

#include "platform/window/menus.h"
#include "platform/window/widget_painting.h"

namespace qm::platform {

// Holds the chosen item's index and draws the group as lines of text, marking that item. An index
// from -1 (none) to the last item is accepted; Click runs only when the choice changes, after the
// new index is stored.
bool TRadioGroup::SetItemIndex(int32_t index) {
  if (index < -1 || index >= Items.Count()) return false;
  if (index == ItemIndex()) return true;
  fItemIndex = index;
  Click();
  return true;
}

void TRadioGroup::Paint(TCanvas& canvas, const TRect& area) {
  PaintBox(canvas, area, Color);
  const TRect inside{area.Left + kTextMargin, area.Top + kTextMargin, area.Right, area.Bottom};
  PaintLines(canvas, inside, {StripHotkey(Caption)}, Font);
  canvas.Font = Font;
  // One line's height, left free above the items for the caption.
  const int32_t line_height = canvas.TextExtent(u"Xg").cy;
  // The items fill the columns top to bottom, one column after the other,
  // as on the screen.
  const int32_t columns = std::max(1, Columns);
  // Rounded up so that every item finds a column: 5 items in 2 columns give (5 + 1) / 2 = 3 rows,
  // items 0 to 2 in the first column, 3 and 4 in the second.
  const int32_t rows = std::max(1, (Items.Count() + columns - 1) / columns);
  const int32_t column_width = std::max(1, (inside.Width() - kTextMargin) / columns);
  std::vector<std::vector<std::u16string>> column_lines(static_cast<std::size_t>(columns));
  for (int i = 0; i < Items.Count(); ++i)
    column_lines[static_cast<std::size_t>(i / rows)].push_back((i == ItemIndex() ? u"(o) " : u"( ) ") +
                                                                StripHotkey(Items[i]));
  for (int32_t c = 0; c < columns; ++c) {
    const int32_t left = inside.Left + c * column_width;
    PaintLines(canvas, {left, inside.Top + line_height, left + column_width, inside.Bottom},
               column_lines[static_cast<std::size_t>(c)], Font);
  }
}

}  // namespace qm::platform
