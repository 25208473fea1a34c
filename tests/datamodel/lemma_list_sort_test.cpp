// The sort of the tab-separated lines a holder's small list boxes show: by
// the name before the tab or by the number after it, either way, equal
// lines keeping their order.
#include <gtest/gtest.h>

#include "datamodel/quillmark_holder.h"

namespace qm::datamodel {
namespace {

TEST(SortLemmaListShowing, SortsByTheNameOrTheNumberOfTheColumn) {
  const std::vector<std::u16string> lines{u"went\t12", u"Goes\t1,200", u"go\t3", u"gone\t12", u"going"};
  struct TCase {
    int32_t column;
    bool ascending;
    std::vector<std::u16string> expected;
  };
  const TCase cases[] = {
      {0, true, {u"go\t3", u"Goes\t1,200", u"going", u"gone\t12", u"went\t12"}},
      {0, false, {u"went\t12", u"gone\t12", u"going", u"Goes\t1,200", u"go\t3"}},
      // A line without a number counts as 0; equal numbers keep their order.
      {1, true, {u"going", u"go\t3", u"went\t12", u"gone\t12", u"Goes\t1,200"}},
      {2, false, {u"Goes\t1,200", u"went\t12", u"gone\t12", u"go\t3", u"going"}},
  };
  for (const TCase& c : cases) {
    std::vector<std::u16string> sorted = lines;
    TQuillmarkholder::SortLemmaListShowing(sorted, c.column, c.ascending);
    EXPECT_EQ(sorted, c.expected) << "column " << c.column << (c.ascending ? " ascending" : " descending");
  }
}

}  // namespace
}  // namespace qm::datamodel
