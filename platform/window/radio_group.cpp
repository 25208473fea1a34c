// Radio groups.
#include "platform/window/radio_group.h"

#include <vector>

#include "platform/window/menus.h"
#include "platform/window/widget_painting.h"

namespace qm::platform {

bool TRadioGroup::SetItemIndex(int32_t index) {
  if (index < -1 || index >= Items.Count()) return false;
  if (index == ItemIndex()) return true;
  fItemIndex = index;
  Click();
  return true;
}

void TRadioGroup::Paint(TCanvas& canvas, const TRect& area) {
  PaintBox(canvas, area, Color);
  std::vector<std::u16string> rows{StripHotkey(Caption)};
  for (int i = 0; i < Items.Count(); ++i) rows.push_back((i == ItemIndex() ? u"(o) " : u"( ) ") + StripHotkey(Items[i]));
  PaintLines(canvas, {area.Left + kTextMargin, area.Top + kTextMargin, area.Right, area.Bottom}, rows, Font);
}

}  // namespace qm::platform
