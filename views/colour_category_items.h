// The categories the user has added in the colour-categories dialog: each
// with its description, a copy of its two condition records and a tick
// saying whether it takes part in Find. Find colours the shown list by the
// ticked categories and writes back how many entries met each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datamodel/base_data_class.h"
#include "datamodel/colour_categories.h"
#include "views/colour_category_building.h"

namespace qm::views {

// The help topic of the colour categories: the dialog's Help button and
// the question before the colours are cleared.
inline constexpr int32_t kColourCategoriesHelp = 5610;

struct TColourCategoryItem {
  std::u16string description;
  datamodel::TColourCategoryRecsHolder holder;
  bool ticked = true;
};

class TColourCategoryItems {
public:
  const std::vector<TColourCategoryItem>& Items() const { return fItems; }
  int32_t Count() const { return static_cast<int32_t>(fItems.size()); }
  void SetTicked(int32_t index, bool ticked);
  bool AnyTicked() const;

  // Appends the category, ticked; false (nothing added) when its
  // description is empty or an item with the same description holds
  // records equal to it field by field.
  bool Add(const TColourCategoryExtraRec& category);
  // Asks the user first (naming the item's 1-based number); true when it
  // was removed.
  bool Delete(int32_t index);

  // Colours list by the ticked categories and keeps each one's count and
  // percentage; unticked items keep theirs. Nothing when none is ticked.
  void Find(datamodel::TQMBaseDataClass& list);
  // Asks the user, then takes every category colour off list's entries;
  // the items stay. True when the colours were cleared.
  static bool ClearColours(datamodel::TQMBaseDataClass& list);

private:
  std::vector<TColourCategoryItem> fItems;
};

// The line under an item once Find has counted it (found 0 or more);
// empty before.
std::u16string FoundCountLine(const TColourCategoryItem& item);

// How an item is laid out: the width its text may use, and its height. A
// form too narrow for any text still gives a whole number of lines.
int32_t CategoryTextAreaWidth(int32_t client_width, int32_t check_width);
int32_t CategoryItemHeight(int32_t text_height, int32_t text_width, int32_t text_area_width);

}  // namespace qm::views
