// Upper-casing, dates under either date system, moved ranges and the
// empty defined name.
#include "gridxls/text_routines.h"

#include <gtest/gtest.h>

namespace qm::gridxls {
namespace {

// Checks small helpers that need no workbook: a direct call goes in, a plain value comes out, and
// nothing is shared between the tests.
TEST(TextRoutinesTest, UpperCasesEveryScript) {
  EXPECT_EQ(WideUpper(u"sheet2 \u00e9t\u00e9 \u03b1\u03b2 \u0434\u0430"), u"SHEET2 \u00c9T\u00c9 \u0391\u0392 \u0414\u0410");
}

TEST(TextRoutinesTest, DatesFollowTheDateSystem) {
  // Value 0 is day zero of each system: 1 January 1904 or 30 December 1899. The .5 in 45413.5 is
  // noon, and 1e7 lies beyond the dates that can be shown, so it gives ## and no exception.
  const struct {
    double value;
    bool dates1904;
    std::u16string_view format;
    std::u16string text;
  } cases[] = {{0, true, u"d/m/yyyy", u"1/1/1904"},
               {0, false, u"d/m/yyyy", u"30/12/1899"},
               {45413.5, false, u"yyyy-mm-dd hh:nn", u"2024-05-01 12:00"},
               {1e7, false, u"d/m/yyyy", u"##"}};
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime1904(c.format, c.dates1904, c.value), c.text) << c.value;
}

TEST(TextRoutinesTest, RangesMoveAndNamesStartEmpty) {
  // The offsets are rows first, then columns, while the range lists Left before Top: Left is 1 +
  // 20, Top is 2 + 10.
  const TXlsCellRange moved = OffsetRange({1, 2, 3, 4}, 10, 20);
  EXPECT_EQ(moved.Left, 21);
  EXPECT_EQ(moved.Top, 12);
  EXPECT_EQ(moved.Right, 23);
  EXPECT_EQ(moved.Bottom, 14);
  const TXlsNamedRange name = EmptyNamedRange();
  EXPECT_TRUE(name.Name.empty() && name.RangeFormula.empty());
  EXPECT_EQ(name.OptionFlags, 0);
  EXPECT_EQ(name.NameSheetIndex, 0);
  EXPECT_EQ(VariantToText(TXlsVariant{2.5}), u"2.5");
}

}  // namespace
}  // namespace qm::gridxls
