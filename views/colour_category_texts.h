// The words of the colour-categories dialog: the names of the sixteen
// condition tests as the condition boxes offer them, and the description
// of a filled-in condition and of a whole category.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datamodel/colour_categories.h"

namespace qm::views {

// The number of condition tests (0 "ignore" to 15).
inline constexpr int32_t kColourConditionCount = 16;

// The text naming test k with its format placeholders; empty for a k that
// names no test.
std::u16string ConditionText(int32_t k);
// " X ", or " Y " when text already holds " X ", then " Z ".
std::u16string NextPlaceholderLetter(const std::u16string& text);
// ConditionText(k) as the condition boxes show it: " %d " reads " N " and
// the string placeholders read as letters, trimmed of spaces.
std::u16string ReadableConditionText(int32_t k);
// The readable texts of every test, in test order.
std::vector<std::u16string> ConditionChoices();

// What one filled-in condition asks, with the typed value, upper value and
// second word shown in single quotes.
struct TConditionWords {
  int32_t how = 0;
  std::u16string typed{};
  std::u16string upper{};
  int32_t span = 1;
  std::u16string heading{};
  std::u16string second_word{};
};
std::u16string ConditionDescription(const TConditionWords& words);

// The category in words: "if <first>" alone, or both joined by the link
// (ccl_spare reads as "and").
std::u16string CategoryDescription(const std::u16string& first, const std::u16string* second,
                                   datamodel::TColourCatLinkType link);

}  // namespace qm::views
