// A colour category built from what the user chose in the colour-categories
// dialog: one or two conditions on data columns, their link and a colour.
// Missing choices are reported to the user and build nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "datamodel/colour_categories.h"

namespace qm::views {

// The "within" span of the neighbour tests, in words.
inline constexpr int32_t kLeastWordSpan = 1;
inline constexpr int32_t kMostWordSpan = 50;

// What a data-column box item says of its column.
struct THeaderInfoRec {
  bool is_numerical = false;
  int32_t original_Col_num = 0;
};

// The choices of one condition's controls.
struct TConditionChoice {
  std::optional<THeaderInfoRec> column{};  // none when no data column is chosen
  std::u16string heading{};                // the chosen column's caption
  int32_t how = -1;                      // -1 when no condition is chosen
  std::u16string typed{};
  std::u16string upper{};
  int32_t span = 1;
  std::u16string second_word{};
};

struct TCategoryChoices {
  std::array<TConditionChoice, 2> conditions;
  int32_t link_index = 0;  // the radio choice: 0 and, 1 or, 2 but not
  datamodel::TColor colour = 0;
};

// The second record is in use (how not 0) exactly when the category has a
// second condition; no record points at another, so copies stay sound.
struct TColourCategoryExtraRec {
  datamodel::TColourCategoryRecArray recs;
  std::u16string text_version;
};

datamodel::TColourCatLinkType LinkTypeOfChoice(int32_t link_index);

// Sought text, its search flags and its number, as a condition record keeps
// them: the end marks are taken off, and the text upper-cased unless "=="
// made the search case-sensitive.
struct TReadValue {
  std::u16string text;
  uint8_t flags = 0;
  float number = 0;
};
TReadValue ReadConditionValue(const std::u16string& typed);

// The category, or text_version empty after reporting the first missing
// choice of condition 1. An incomplete condition 2 is left out silently.
TColourCategoryExtraRec BuildCategoryFromChoices(const TCategoryChoices& choices);

// The conditions as the dialog's goal label shows them while the user
// chooses: the first alone, or both joined by the link; empty when
// condition 1 is "ignore" or not chosen.
std::u16string GoalDescription(const TCategoryChoices& choices);

}  // namespace qm::views
