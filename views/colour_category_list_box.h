// The list of categories in the colour-categories dialog: each item shows
// its description wrapped to the list's width, once Find has counted it a
// line with the count and percentage, and a swatch of its colour at the
// right end; a box before it shows the tick.
#pragma once

#include <cstdint>

#include "platform/window/list_box.h"
#include "views/colour_category_items.h"
#include "views/component_styles.h"

namespace qm::views {

class TColourCategoryListBox : public platform::TCheckListBox {
public:
  static constexpr int32_t kCheckWidth = 16;
  static constexpr int32_t kSwatchWidth = 20;

  TColourCategoryListBox();

  // The categories the items stand for, item by item; none draws plain
  // items.
  const TColourCategoryItems* Categories = nullptr;
  TGvStyle ComponentStyle = 0;

protected:
  void PaintItem(platform::TCanvas& canvas, int32_t index, const platform::TRect& rect,
                 platform::TOwnerDrawState state) override;
};

}  // namespace qm::views
