// The user's custom alphabetical order and the keys that sort by it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text/collation.h"
#include "platform/text/custom_sort.h"
#include "tests/platform/text/test_languages.h"

namespace qm::platform {
namespace {

using testing::kEnglish;


// Returns the lines sorted by basis. The order is prepared once, and each comparison then builds a
// key for both lines and compares the keys ordinally. Lines with equal keys keep their input order
// because the sort is stable.
std::vector<std::u16string> SortedByCustomOrder(
    std::vector<std::u16string> lines, std::u16string_view basis) {
  std::vector<std::u16string> order = PreparedCustomSortStrings(basis, kEnglish);
  std::stable_sort(lines.begin(), lines.end(),
                   [&](const std::u16string& a, const std::u16string& b) {
                     return StrComp(NormalisedLineForCustomSort(a, order, kEnglish),
                                    NormalisedLineForCustomSort(b, order, kEnglish)) < 0;
                   });
  return lines;
}

TEST(CustomSort, PreparesUpperCaseElementsOnceEach) {
  // Spaces, commas, tabs and newlines all separate elements, and runs of them add no empty ones.
  // The second "a" and the final "C" repeat earlier elements after upper-casing and are dropped,
  // so the first appearance fixes the position.
  EXPECT_EQ(PreparedCustomSortStrings(u" c, ch\nb  a,a,\tC ", kEnglish),
            (std::vector<std::u16string>{u"C", u"CH", u"B", u"A"}));
  EXPECT_TRUE(PreparedCustomSortStrings(u" , \n", kEnglish).empty());
}

TEST(CustomSort, SortsByTheListedOrderWithLongestElementsFirst) {
  EXPECT_EQ(SortedByCustomOrder({u"apple", u"cherry", u"banana", u"cat"},
                                u"c ch b a"),
            (std::vector<std::u16string>{u"cat", u"cherry", u"banana",
                                         u"apple"}));
}

TEST(CustomSort, UnlistedCharactersComeAfterListedOnes) {
  // Among unlisted letters z comes before É here, whereas English collation would put É first.
  EXPECT_EQ(SortedByCustomOrder({u"zoo", u"Émile", u"ant", u"bee"}, u"b a"),
            (std::vector<std::u16string>{u"bee", u"ant", u"zoo", u"Émile"}));
}

TEST(CustomSort, CaseIsIgnored) {
  std::vector<std::u16string> order = PreparedCustomSortStrings(u"b a", kEnglish);
  EXPECT_EQ(NormalisedLineForCustomSort(u"Bat", order, kEnglish),
            NormalisedLineForCustomSort(u"bAT", order, kEnglish));
}

TEST(CustomSort, WithoutSortStringsTheLineStaysAsItIs) {
  // With an empty order even the case is kept.
  EXPECT_EQ(NormalisedLineForCustomSort(u"Line", {}, kEnglish), u"Line");
}

}  // namespace
}  // namespace qm::platform
