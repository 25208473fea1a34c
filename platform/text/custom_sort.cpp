// The user's custom alphabetical order, turned into keys that sort by
// ordinal comparison.
#include "platform/text/custom_sort.h"

#include <algorithm>

#include "platform/text/case_mapping.h"

namespace qm::platform {
namespace {

// Turns a user-typed alphabet into elements, and lines into keys whose plain unit order follows
// it. PreparedCustomSortStrings runs first, and its list goes to NormalisedLineForCustomSort for
// each line. Both upper-case through WinUpperCased, so they need the same lcid for elements to
// match. The leading 1 or 2 of each pair puts listed elements first.
constexpr char16_t kListedElement = 1;
constexpr char16_t kUnlistedUnit = 2;
// Element numbers travel in one unit after kListedElement.
constexpr std::size_t kMostElements = 0xFFFE;

bool IsSeparator(char16_t c) {
  return c == u' ' || c == u',' || c == u'\t' || c == u'\r' || c == u'\n';
}

}  // namespace

std::vector<std::u16string> PreparedCustomSortStrings(std::u16string_view basis,
                                                      uint32_t lcid) {
  std::vector<std::u16string> elements;
  std::u16string upper = WinUpperCased(basis, lcid);
  std::size_t i = 0;
  // The cap keeps number + 1 within one char16_t: the last index, 0xFFFD, is written as 0xFFFE.
  while (i < upper.size() && elements.size() < kMostElements) {
    if (IsSeparator(upper[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < upper.size() && !IsSeparator(upper[end])) ++end;
    std::u16string element = upper.substr(i, end - i);
    if (std::find(elements.begin(), elements.end(), element) == elements.end())
      elements.push_back(std::move(element));
    i = end;
  }
  return elements;
}

std::u16string NormalisedLineForCustomSort(
    std::u16string_view line, const std::vector<std::u16string>& sortStrings,
    uint32_t lcid) {
  if (sortStrings.empty()) return std::u16string(line);
  std::u16string upper = WinUpperCased(line, lcid);
  std::u16string key;
  key.reserve(line.size() * 2);
  std::size_t i = 0;
  while (i < upper.size()) {
    std::size_t longest = 0;
    std::size_t number = 0;
    for (std::size_t e = 0; e < sortStrings.size(); ++e) {
      const std::u16string& element = sortStrings[e];
      // With A, CH, C listed, "Cha" gives (1,2)(1,1): CH beats C by length. An element longer than
      // the rest of the line compares unequal.
      if (element.size() > longest &&
          upper.compare(i, element.size(), element) == 0) {
        longest = element.size();
        number = e;
      }
    }
    if (longest > 0) {
      key += kListedElement;
      key += static_cast<char16_t>(number + 1);
      i += longest;
    } else {
      key += kUnlistedUnit;
      key += upper[i];
      ++i;
    }
  }
  return key;
}

}  // namespace qm::platform
