// Adding, deleting and running colour categories over a list.
#include "platform/rt/work_in_progress.h"
#include "views/colour_category_items.h"

#include <algorithm>

#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "views/dialog_questions.h"
#include "views/message_routines.h"

namespace qm::views {

// Keeps the categories in fItems in the order they were added and runs the ticked ones over a
// list. Items are addressed by zero-based position, and a position out of range changes nothing.
// Find works on copies of the ticked records and writes just the results back, which
// FoundCountLine then turns into words. The two layout functions go together, the width from the
// first feeding the height.
void TColourCategoryItems::SetTicked(int32_t index, bool ticked) {
  if (index >= 0 && index < Count()) fItems[static_cast<std::size_t>(index)].ticked = ticked;
}

bool TColourCategoryItems::AnyTicked() const {
  return std::any_of(fItems.begin(), fItems.end(), [](const TColourCategoryItem& item) { return item.ticked; });
}

bool TColourCategoryItems::Add(const TColourCategoryExtraRec& category) {
  if (category.text_version.empty()) return false;
  const bool known = std::any_of(fItems.begin(), fItems.end(), [&](const TColourCategoryItem& item) {
    return item.description == category.text_version && item.holder.data == category.recs;
  });
  if (known) return false;
  fItems.push_back({category.text_version, datamodel::TColourCategoryRecsHolder(category.recs), true});
  return true;
}

bool TColourCategoryItems::Delete(int32_t index) {
  if (index < 0 || index >= Count()) return false;
  if (!OKtoDelete(platform::FormatResource("_QMConditionD", {int64_t{index + 1}}))) return false;
  // Later items move down one place, so a position kept from before the call may now name a
  // different item.
  fItems.erase(fItems.begin() + index);
  return true;
}

void TColourCategoryItems::Find(datamodel::TQMBaseDataClass& list) {
  datamodel::TColourCategoryRecArrayArray ticked;
  // Remembers which item each copy came from: with items 0 and 2 ticked out of three, sources is
  // {0, 2} and the result in ticked[1] goes back to item 2.
  std::vector<std::size_t> sources;
  for (std::size_t i = 0; i < fItems.size(); ++i) {
    if (!fItems[i].ticked) continue;
    ticked.push_back(fItems[i].holder.data);
    // The copy starts from 0, so neither an earlier count nor the negative value that
    // FoundCountLine takes as "not counted" is carried into the run.
    ticked.back()[datamodel::cct_FIRST].found = 0;
    sources.push_back(i);
  }
  if (ticked.empty()) return;
  platform::ResetStopLevel();
  list.ColourCategorise(ticked);
  for (std::size_t k = 0; k < ticked.size(); ++k) {
    auto& stored = fItems[sources[k]].holder.data[datamodel::cct_FIRST];
    stored.found = ticked[k][datamodel::cct_FIRST].found;
    stored.found_percent = ticked[k][datamodel::cct_FIRST].found_percent;
  }
}

bool TColourCategoryItems::ClearColours(datamodel::TQMBaseDataClass& list) {
  if (!AskOKToDoX(platform::ResourceText("_QMClearColours"), kColourCategoriesHelp)) return false;
  datamodel::TColourCategoryRecArrayArray none;
  list.ColourCategorise(none);
  // The list leaves colours already given; categorising only colours
  // entries the user typed no set text for, so clearing those loses nothing
  // typed.
  const int32_t set_column = platform::PredefinedSetColumnNumber(list.ListType());
  // With no predefined set column there are no entries to go through, and the empty categories
  // have already been applied above.
  if (set_column < 0) return true;
  for (int32_t i = 0; i < list.Count(); ++i)
    if (list.GetACategoryString(i, set_column).empty() && list.GetACategoryColour(i, set_column) != 0)
      list.ClearACategory(i, set_column);
  return true;
}

std::u16string FoundCountLine(const TColourCategoryItem& item) {
  const auto& first = item.holder.data[datamodel::cct_FIRST];
  if (first.found < 0) return {};
  return platform::FormatResource("_QMNmanyEntriesFoundEqualsXPercent",
                                  {static_cast<double>(first.found), static_cast<double>(first.found_percent)});
}

// The 25 matches what the list box draws: an indent of 5 before the text and a swatch of 20 at the
// right. A client 200 wide with a check box of 16 leaves 159.
int32_t CategoryTextAreaWidth(int32_t client_width, int32_t check_width) {
  return std::max(10, client_width - check_width - 25);
}

int32_t CategoryItemHeight(int32_t text_height, int32_t text_width, int32_t text_area_width) {
  // The area is never narrower than 10, so the usual "width - 10" could be
  // 0: one pixel is the narrowest line a text is cut into.
  const int32_t line_width = std::max(1, text_area_width - 10);
  // One extra line takes the remainder of the division, the other the count line. Text 250 wide
  // and 13 high on lines of 100 gives 13 * (2 + 2) = 52.
  return text_height * (text_width / line_width + 2);
}

}  // namespace qm::views
