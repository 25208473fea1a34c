// TRadioGroup: a frame of radio items drawn from Items, one of which (or
// none, -1) is ItemIndex. Choosing another item fires OnClick. An index
// outside -1 .. Items.Count() - 1 is refused and the choice stays; items
// removed from under the choice leave none chosen.
#pragma once

#include <cstdint>

#include "platform/window/control.h"
#include "platform/window/string_list.h"

namespace qm::platform {

class TRadioGroup : public TControl {
public:
  TStrings Items;
  int32_t Columns = 1;

  int32_t ItemIndex() const { return fItemIndex < Items.Count() ? fItemIndex : -1; }
  // False, with nothing changed, for an index out of range.
  bool SetItemIndex(int32_t index);

protected:
  void Paint(TCanvas& canvas, const TRect& area) override;

private:
  int32_t fItemIndex = -1;
};

}  // namespace qm::platform
